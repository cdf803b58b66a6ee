#!/usr/bin/env bash
# Signs Windows files (programs, DLLs, setup programs, Windows Installer
# packages) with their Authenticode signature, in place, with osslsigncode.
#
#   KSP_SIGN_PKCS12         the certificate with its private key (.p12 or .pfx);
#                           without it nothing is signed, which one line says
#   KSP_SIGN_PASSWORD       its password: handed to osslsigncode in a file only
#                           this user can read, never on a command line, where
#                           every process list would show it
#   KSP_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping service: the signature
#                           then stays valid after the certificate expires
#
# Usage: sign.sh FILE...
set -euo pipefail
if [[ -z ${KSP_SIGN_PKCS12:-} ]]; then
  echo "Niet ondertekend: geen certificaat (KSP_SIGN_PKCS12 is niet gezet)"
  exit 0
fi
if [[ ! -r $KSP_SIGN_PKCS12 ]]; then
  echo "sign.sh: het certificaat $KSP_SIGN_PKCS12 is niet te lezen" >&2
  exit 1
fi
command -v osslsigncode > /dev/null || { echo "sign.sh: osslsigncode ontbreekt" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
# printf is the shell's own: the password appears in no process's arguments.
(umask 077 && printf '%s' "${KSP_SIGN_PASSWORD:-}" > "$work/password")
timestamp=()
[[ -z ${KSP_SIGN_TIMESTAMP_URL:-} ]] || timestamp=(-ts "$KSP_SIGN_TIMESTAMP_URL")

signed=0
for f in "$@"; do
  # Into a copy beside it, which replaces the file only once it is complete.
  out=$f.ondertekend
  rm -f "$out"
  if ! osslsigncode sign -pkcs12 "$KSP_SIGN_PKCS12" -readpass "$work/password" -h sha256 \
       -n "Klankspoor" "${timestamp[@]}" -in "$f" -out "$out" > "$work/log" 2>&1; then
    rm -f "$out"
    echo "sign.sh: $f is niet ondertekend:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  chmod --reference="$f" "$out"
  mv -f "$out" "$f"
  signed=$((signed + 1))
done
echo "Ondertekend: $signed bestand(en)${KSP_SIGN_TIMESTAMP_URL:+, met tijdstempel}"
