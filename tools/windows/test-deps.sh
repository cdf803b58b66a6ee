#!/usr/bin/env bash
# How deps.sh takes ready archives, tried with GoogleTest's folder of a
# complete dependency cache (a few seconds; nothing is built): a good archive
# made in another cache is unpacked and made to name this one; an archive not
# in SHA256SUMS or not matching it, one with a member outside its folder or a
# link, one without its stamp or a product, and one made from another recipe
# are all left alone, and the folder stays missing.
#
#   tools/windows/test-deps.sh [CACHE]    (default: $KSP_WINDOWS_CACHE or deps.sh's)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${1:-${KSP_WINDOWS_CACHE:-/var/cache/klankspoor-windows}}
set_dir=$(KSP_WINDOWS_CACHE=$cache bash "$here/deps.sh" --check)
folder=$(awk '$1 == "googletest" { print $3 }' "$set_dir/versions.txt")
[[ -n $folder && -f $cache/$folder/complete ]] || { echo "test-deps.sh: no GoogleTest folder in $cache" >&2; exit 1; }

scratch=$(mktemp -d /tmp/ksp-test-deps.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "MISLUKT: $*" >&2; failures=$((failures + 1)); }

# The scratch cache holds every other dependency (so only GoogleTest is
# wanted) and the apt state, so that nothing touches the network.
other=$scratch/elders
mkdir -p "$other"
cp -a "$cache/apt" "$scratch/"
while read -r _ _ f; do
  [[ $f == "$folder" ]] || ln -s "$cache/$f" "$scratch/$f.link"
done < "$set_dir/versions.txt"

# The archive's contents as made in a cache elsewhere, which the .pc files name.
made=$other/$folder
cp -a "$cache/$folder" "$made"
mapfile -t pcs < <(grep -rlF "$cache/$folder/" "$made/prefix")
[[ ${#pcs[@]} -gt 0 ]] || { echo "test-deps.sh: no file in $folder names its folder" >&2; exit 1; }
sed -i "s#$cache/$folder/#/ergens/anders/$folder/#g" "${pcs[@]}"

# Each case: how to spoil the archive folder (run in it), and the status
# deps.sh --unpack must end with: 0 unpacked, 2 refused, 1 no archive for
# this recipe; the folder must be there exactly when it is 0. repack makes
# the archive again from the folder as it is at that moment, and lists it in
# SHA256SUMS.
repack() { tar -cJf "$folder.tar.xz" -C "$other" "$folder" && sha256sum "$folder.tar.xz" > SHA256SUMS; }
another_sum=$(echo anders | sha256sum | cut -c1-64)
cases=(
  "goed|:|0"
  "niet in SHA256SUMS|: > SHA256SUMS|2"
  "andere controlesom|echo '$another_sum  $folder.tar.xz' > SHA256SUMS|2"
  "lid buiten de map|mkdir -p $scratch/extra && tar -cJf $folder.tar.xz -C $other $folder -C $scratch extra && sha256sum $folder.tar.xz > SHA256SUMS|2"
  "koppeling|ln -s /etc/passwd $made/prefix/koppeling && repack; rm $made/prefix/koppeling|2"
  "zonder stempel|mv $made/complete $other/c && repack; mv $other/c $made/complete|2"
  "zonder product|mv $made/prefix/lib/libgtest.a $other/g && repack; mv $other/g $made/prefix/lib/libgtest.a|2"
  "ander recept|mv $folder.tar.xz ${folder%-*}-000000000000.tar.xz && sha256sum ./*.tar.xz > SHA256SUMS|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name spoil expect <<< "$c"
  archives=$scratch/archieven
  rm -rf "$archives" "$scratch/cache" "$scratch/extra"
  mkdir -p "$archives" "$scratch/cache"
  (cd "$archives" && repack && eval "$spoil")
  cp -a "$scratch/apt" "$scratch/cache/"
  for l in "$scratch"/*.link; do ln -s "$(readlink "$l")" "$scratch/cache/$(basename "$l" .link)"; done
  status=0
  KSP_WINDOWS_CACHE=$scratch/cache KSP_WINDOWS_DEPS_ARCHIVES=$archives bash "$here/deps.sh" --unpack \
    > /dev/null 2> "$scratch/log" || status=$?
  got=nee
  [[ -d $scratch/cache/$folder ]] && got=ja
  want=nee
  [[ $expect == 0 ]] && want=ja
  if [[ $status != "$expect" || $got != "$want" ]]; then
    fail "$name: map uitgepakt: $got, afsluitcode $status (verwacht $expect); $(tr '\n' ' ' < "$scratch/log")"
  elif [[ $expect == 0 ]]; then
    if grep -rqF /ergens/anders "$scratch/cache/$folder/prefix"; then
      fail "$name: het uitgepakte voorvoegsel noemt nog de cache waarin het archief gemaakt is"
    fi
    grep -qF "$scratch/cache/$folder/prefix/lib" "$scratch/cache/$folder/prefix/lib/pkgconfig/gtest.pc" \
      || fail "$name: gtest.pc noemt deze cache niet"
  fi
  ! compgen -G "$scratch/cache/.uitpakken*" > /dev/null || fail "$name: een halve uitpakmap bleef achter"
done
if [[ $failures -gt 0 ]]; then
  echo "Kant-en-klare archieven: $failures mislukt" >&2
  exit 1
fi
echo "Kant-en-klare archieven: ${#cases[@]} gevallen in orde"
