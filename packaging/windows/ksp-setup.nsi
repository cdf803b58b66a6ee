; The Windows setup program of Klankspoor: KSP, Setbouwer and ksp-cli with all
; they load, the registry settings the programs read, and the data and report
; folders with the sub-folders the programs expect (the programs themselves
; never create them). Made by tools/windows/build.sh:
;   makensis -DVERSION=1.2.3.4 -DPAYLOAD=<deployed folder> -DFILELIST=<files.nsh>
;            -DOUTFILE=<setup.exe> ksp-setup.nsi
;
; Silent installation: KSP-<version>-setup.exe /S [/CURRENTUSER] [/DATAMAP=folder]
;   [/RAPPORTMAP=folder] [/D=program folder]   (/D= last, as Windows wants)
;
; For all users (programs under Program Files, settings under HKLM, folders
; under Public Documents) when it has administrator rights; for the current
; user alone (the user's own programs folder, HKCU, the user's Documents)
; with /CURRENTUSER, when the test leader chooses so on the page that asks,
; or when it gets no administrator rights.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Klankspoor"
!define SETTINGS_KEY "SOFTWARE\ORT\KSP\SETTINGS"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Klankspoor"

; Asks for administrator rights where the user may give them, and installs
; for the current user alone where not. An upgrade goes where the earlier
; version of the same kind is; the uninstaller finds its kind the same way.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION InstallModeChosen
!define MULTIUSER_INSTALLMODE_UNFUNCTION un.InstallModeChosen
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "U hebt geen beheerdersrechten om $(^Name) voor alle gebruikers van deze computer te installeren."
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

; Signing (tools/windows/sign.sh): the setup program once it is made, and the
; uninstaller it carries before it is packed in, so that the uninstaller the
; setup program writes at install time is signed too.
!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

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
Var CommandLineDir

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
; For all users or for me alone (shown only with administrator rights;
; without them there is no choice).
!insertmacro MULTIUSER_PAGE_INSTALLMODE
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
; settings go there (HKCU has one view: there it changes nothing).
!macro SettingsView
  SetRegView 32
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Klankspoor vraagt een 64-bits versie van Windows." /SD IDOK
    Abort
  ${EndIf}
  ; The uninstall key, which tells an earlier installation's kind and folder,
  ; is in the 64-bit view.
  SetRegView 64
  ; /D= sets the program folder before this runs; the kind's default must
  ; not replace it.
  StrCpy $CommandLineDir $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

; Called each time the kind of installation is set (at start, and again when
; the test leader chooses on the page): SHCTX and the shell folders now
; point at the machine's or the user's, and so do the folder defaults.
Function InstallModeChosen
  ${If} $CommandLineDir != ""
    StrCpy $INSTDIR $CommandLineDir
  ${EndIf}
  ; Settings of an earlier installation of this kind are kept as they are.
  !insertmacro SettingsView
  ReadRegStr $DataDir SHCTX "${SETTINGS_KEY}" "datapath"
  ReadRegStr $ReportDir SHCTX "${SETTINGS_KEY}" "trpath"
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

Function un.InstallModeChosen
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
    WriteRegStr SHCTX "${SETTINGS_KEY}" "datapath" "$DataDir"
    WriteRegStr SHCTX "${SETTINGS_KEY}" "trpath" "$ReportDir"
    SetRegView 64
  ${EndIf}

  CreateDirectory "$SMPROGRAMS\Klankspoor"
  CreateShortcut "$SMPROGRAMS\Klankspoor\Klankspoor.lnk" "$INSTDIR\KSP.exe" "" "$INSTDIR\KSP.exe" 0
  CreateShortcut "$SMPROGRAMS\Klankspoor\Setbouwer.lnk" "$INSTDIR\Setbouwer.exe" "" "$INSTDIR\Setbouwer.exe" 0
  CreateShortcut "$SMPROGRAMS\Klankspoor\Klankspoor verwijderen.lnk" "$INSTDIR\Verwijder Klankspoor.exe"

  SetRegView 64
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "ORT"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KSP.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Verwijder Klankspoor.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Verwijder Klankspoor.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  ; The uninstaller removes the installation it sits in, whatever the
  ; registry says about the kind's usual folder.
  StrCpy $1 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ; An administrator may also have installed for himself alone: this
  ; uninstaller is that installation's when the user's key names its folder.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $1
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
  StrCpy $INSTDIR $1
FunctionEnd

; The program and its settings go; every data and report folder stays, with
; all the children's results in it.
Section "Uninstall"
  !include "${FILELIST}.un"
  Delete "$INSTDIR\Verwijder Klankspoor.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Klankspoor\Klankspoor.lnk"
  Delete "$SMPROGRAMS\Klankspoor\Setbouwer.lnk"
  Delete "$SMPROGRAMS\Klankspoor\Klankspoor verwijderen.lnk"
  RMDir "$SMPROGRAMS\Klankspoor"

  !insertmacro SettingsView
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
  DeleteRegKey /ifempty SHCTX "SOFTWARE\ORT\KSP"
  DeleteRegKey /ifempty SHCTX "SOFTWARE\ORT"
  SetRegView 64
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
