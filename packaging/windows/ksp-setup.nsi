; The Windows setup program of Klankspoor: KSP, Setbouwer and ksp-cli with all
; they load, the registry settings the programs read, and the data and report
; folders with the sub-folders the programs expect (the programs themselves
; never create them). Made by tools/windows/build.sh:
;   makensis -DVERSION=1.2.3.4 -DPAYLOAD=<deployed folder> -DFILELIST=<files.nsh>
;            -DOUTFILE=<setup.exe> ksp-setup.nsi
;
; Silent installation: KSP-<version>-setup.exe /S [/DATAMAP=folder]
;   [/RAPPORTMAP=folder] [/D=program folder]   (/D= last, as Windows wants)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Klankspoor"
!define SETTINGS_KEY "SOFTWARE\ORT\KSP\SETTINGS"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Klankspoor"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1043 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1043 "CompanyName" "ORT"
VIAddVersionKey /LANG=1043 "LegalCopyright" "ORT"
VIAddVersionKey /LANG=1043 "FileDescription" "Installatie van ${PRODUCT}"
VIAddVersionKey /LANG=1043 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "ProductVersion" "${VERSION}"

Var DataDir
Var ReportDir
Var HasSettings

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY

; The data folder: result files, interrupted administrations, Setbouwer's files.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenSettingsExist
!define MUI_PAGE_HEADER_TEXT "Map voor testgegevens"
!define MUI_PAGE_HEADER_SUBTEXT "Waar KSP de gegevens van de afnames bewaart."
!define MUI_DIRECTORYPAGE_TEXT_TOP "KSP bewaart de resultaten van elke afname in deze map (met de submappen Data, Incomplete afnames en Setbouwer). Kies een map waarin u mag schrijven en die in uw reservekopie zit."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Map voor testgegevens"
!define MUI_DIRECTORYPAGE_VARIABLE $DataDir
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY

; The report folder.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenSettingsExist
!define MUI_PAGE_HEADER_TEXT "Map voor testrapporten"
!define MUI_PAGE_HEADER_SUBTEXT "Waar KSP de testrapporten bewaart."
!define MUI_DIRECTORYPAGE_TEXT_TOP "KSP bewaart elk testrapport in deze map (met de submap PDF voor de PDF-bestanden)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Map voor testrapporten"
!define MUI_DIRECTORYPAGE_VARIABLE $ReportDir
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\KSP.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Klankspoor starten"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Dutch"

; KSP reads the 32-bit view first (where earlier installations wrote), so the
; settings go there.
!macro SettingsView
  SetRegView 32
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Klankspoor vraagt een 64-bits versie van Windows." /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext all
  ; Settings of an earlier installation are kept as they are.
  !insertmacro SettingsView
  ReadRegStr $DataDir HKLM "${SETTINGS_KEY}" "datapath"
  ReadRegStr $ReportDir HKLM "${SETTINGS_KEY}" "trpath"
  SetRegView 64
  StrCpy $HasSettings 0
  ${If} $DataDir != ""
  ${AndIf} $ReportDir != ""
    StrCpy $HasSettings 1
  ${EndIf}
  ${If} $DataDir == ""
    StrCpy $DataDir "$DOCUMENTS\Klankspoor\KSP-data"
  ${EndIf}
  ${If} $ReportDir == ""
    StrCpy $ReportDir "$DOCUMENTS\Klankspoor\Testrapporten"
  ${EndIf}
  ; A school's administrator may choose the folders on the command line.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DATAMAP=" $R1
  ${IfNot} ${Errors}
    StrCpy $DataDir $R1
    StrCpy $HasSettings 0
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/RAPPORTMAP=" $R1
  ${IfNot} ${Errors}
    StrCpy $ReportDir $R1
    StrCpy $HasSettings 0
  ${EndIf}
FunctionEnd

Function SkipWhenSettingsExist
  ${If} $HasSettings == 1
    Abort
  ${EndIf}
FunctionEnd

; A new installation stops when a folder cannot be made; an upgrade keeps
; the folders it was given, which may be on a drive that is not there now.
!macro MakeFolder path
  ClearErrors
  CreateDirectory "${path}"
  ${If} ${Errors}
  ${AndIf} $HasSettings == 0
    MessageBox MB_ICONSTOP "De map $\"${path}$\" kan niet worden gemaakt." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
!macroend

Section "Klankspoor" SecMain
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ; The deployed program folder, file by file, so the uninstaller can remove
  ; exactly these and never a folder the user chose for something else.
  !include "${FILELIST}"

  WriteUninstaller "$INSTDIR\Verwijder Klankspoor.exe"

  !insertmacro MakeFolder "$DataDir\Data"
  !insertmacro MakeFolder "$DataDir\Incomplete afnames"
  !insertmacro MakeFolder "$DataDir\Setbouwer\Combined KSP-Datafiles"
  !insertmacro MakeFolder "$DataDir\Setbouwer\SPSS-syntaxfiles"
  !insertmacro MakeFolder "$ReportDir\PDF"

  ${If} $HasSettings == 0
    !insertmacro SettingsView
    WriteRegStr HKLM "${SETTINGS_KEY}" "datapath" "$DataDir"
    WriteRegStr HKLM "${SETTINGS_KEY}" "trpath" "$ReportDir"
    SetRegView 64
  ${EndIf}

  CreateDirectory "$SMPROGRAMS\Klankspoor"
  CreateShortcut "$SMPROGRAMS\Klankspoor\Klankspoor.lnk" "$INSTDIR\KSP.exe" "" "$INSTDIR\KSP.exe" 0
  CreateShortcut "$SMPROGRAMS\Klankspoor\Setbouwer.lnk" "$INSTDIR\Setbouwer.exe" "" "$INSTDIR\Setbouwer.exe" 0
  CreateShortcut "$SMPROGRAMS\Klankspoor\Klankspoor verwijderen.lnk" "$INSTDIR\Verwijder Klankspoor.exe"

  SetRegView 64
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "ORT"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KSP.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Verwijder Klankspoor.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Verwijder Klankspoor.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; The program and its settings go; every data and report folder stays, with
; all the children's results in it.
Section "Uninstall"
  SetShellVarContext all
  !include "${FILELIST}.un"
  Delete "$INSTDIR\Verwijder Klankspoor.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Klankspoor\Klankspoor.lnk"
  Delete "$SMPROGRAMS\Klankspoor\Setbouwer.lnk"
  Delete "$SMPROGRAMS\Klankspoor\Klankspoor verwijderen.lnk"
  RMDir "$SMPROGRAMS\Klankspoor"

  !insertmacro SettingsView
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "SOFTWARE\ORT\KSP"
  DeleteRegKey /ifempty HKLM "SOFTWARE\ORT"
  SetRegView 64
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
