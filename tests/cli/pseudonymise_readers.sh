#!/usr/bin/env bash
# Research data without names, as a researcher receives them: ksp-cli sav and
# csv with --pseudonymise, read back by GNU PSPP and by R (haven for the .sav,
# read.csv for the CSV). No code, name, school, test leader or birth date of
# any child may appear in the data files' bytes, in any encoding a writer
# might have used; the key file must lead every pseudonym back to its child;
# a second export with the same key gives the same pseudonyms. Two children
# sharing a code are two children, one child at two schools is one, and a key
# written before birth dates were kept is used where it names one child only.
# Usage: pseudonymise_readers.sh <path-to-ksp-cli> <source-dir>
set -u
cli=${1:?path to ksp-cli}
command -v pspp >/dev/null || { echo "pspp is needed to read the data files" >&2; exit 2; }
command -v perl >/dev/null || { echo "perl is needed to search the bytes" >&2; exit 2; }
if ! { command -v Rscript >/dev/null && Rscript -e 'library(haven)' >/dev/null 2>&1; }; then
    echo "R with haven (r-cran-haven) is needed to read the data files" >&2
    exit 2
fi
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Combined files as Setbouwer saves them (Windows-1252, CR LF). José is
# tested twice, at the start and at the end of a school year; Sem's test
# leader was not typed. Every particular holds a lower-case letter or a 0 or
# 1, which no pseudonym does, so finding one in the bytes is a real leak.
fv=(
  'Jos\xe9;FV;jongen;15;03;2003;10;09;2010;De Linde, Noord;4;Mevr. Bakker;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4'
  'Lotte#7;FV;meisje;30;11;2003;31;05;2011;Basisschool \xc9\xe9n;4;Dhr. \xd6zt\xfcrk;12;3;20;1;21;1;22;1;23;1;24;1;25;1;26;1;27;1;28;1;29;0;30;1;31;1;11,2'
  'Bram(3)_b;FV;jongen;29;02;2004;28;02;2011;De Linde, Noord;3;Mevr. Bakker;4;1;30;1;35;0;28;1;40;1'
  'Jos\xe9;FV;jongen;15;03;2003;20;06;2011;De Linde, Noord;5;Mevr. Bakker;12;3;20;1;30;1;15;1;22;1;25;1;20;1;25;1;22;1;18;1;30;1;25;1;22;1;11,2'
  'Sem;FV;;28;02;2003;29;02;2012;Oost 10;7;;12;3;15;1;17;1;19;0;19;1;21;1;23;1;25;1;27;1;29;1;31;1;33;1;35;1;8,5'
)
fw=(
  'Jos\xe9;FW;jongen;15;03;2003;10;09;2010;De Linde, Noord;4;Mevr. Bakker;15;3;40;1;35;0;30;1;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;12,3'
  'Lotte#7;FW;meisje;30;11;2003;31;05;2011;Basisschool \xc9\xe9n;4;Dhr. \xd6zt\xfcrk;vb2;2;90;1;85;0'
)
printf '%b\r\n' "${fv[@]}" >"$work/fv.txt"
printf '%b\r\n' "${fw[@]}" >"$work/fw.txt"
mkdir "$work/onderzoek" "$work/sleutels" "$work/gewoon"
key="$work/sleutels/sleutel.csv"

run() { "$@" >"$work/out" 2>"$work/err" || { fail "exit $? from: ${*:2}"; cat "$work/err"; }; }
for s in fv fw; do
    S=${s^^}
    for kind in sav csv; do
        run "$cli" "$kind" --subtest "$S" --data "$work/$s.txt" --out "$work/onderzoek/$s.$kind" --pseudonymise "$key"
        run "$cli" "$kind" --subtest "$S" --data "$work/$s.txt" --out "$work/gewoon/$s.$kind"
    done
done
[ -s "$key" ] || { fail "no key file was written"; exit 1; }

# 1. The bytes. Every particular in UTF-8, Windows-1252 and UTF-16 (both
# orders); the dates in the forms people and programs write them, and as
# the 8-byte number an SPSS date is in a .sav.
perl -CSA -e '
    use strict; use Encode; use Time::Local;
    my @strings = ("Jos\x{e9}", "Lotte#7", "Bram(3)_b", "De Linde", "Linde, Noord", "Basisschool \x{c9}\x{e9}n",
                   "Mevr. Bakker", "Bakker", "\x{d6}zt\x{fc}rk", "Oost 10");
    my @dates = ([15, 3, 2003], [30, 11, 2003], [29, 2, 2004], [28, 2, 2003],
                 [10, 9, 2010], [31, 5, 2011], [28, 2, 2011], [20, 6, 2011], [29, 2, 2012]);
    my @months = qw(JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC);
    my @needles;
    for my $s (@strings) {
        push @needles, [$s, encode($_, $s)] for qw(UTF-8 cp1252 UTF-16LE UTF-16BE);
    }
    for my $d (@dates) {
        my ($day, $mon, $year) = @$d;
        for my $text (sprintf("%02d-%02d-%04d", $day, $mon, $year), sprintf("%02d/%02d/%04d", $day, $mon, $year),
                      sprintf("%02d.%02d.%04d", $day, $mon, $year), sprintf("%04d-%02d-%02d", $year, $mon, $day),
                      sprintf("%02d;%02d;%04d", $day, $mon, $year), sprintf("%d-%d-%d", $day, $mon, $year),
                      sprintf("%02d-%s-%04d", $day, $months[$mon - 1], $year)) {
            push @needles, [$text, $text];
        }
        # Seconds since 14 October 1582.
        my $seconds = timegm(0, 0, 0, $day, $mon - 1, $year) + 12219379200;
        push @needles, ["SPSS date $day-$mon-$year", pack("d<", $seconds)];
    }
    my $bad = 0;
    for my $file (@ARGV) {
        open my $fh, "<:raw", $file or die "$file: $!";
        local $/; my $bytes = <$fh>;
        my $plain = $file =~ m{/gewoon/};
        my $found = 0;
        for my $n (@needles) {
            next if index($bytes, $n->[1]) < 0;
            $found++;
            print "FAIL: $file holds \"$n->[0]\"\n" unless $plain;
            $bad++ unless $plain;
        }
        # The same search over the files with names must find them, or it proves nothing.
        if ($plain && !$found) { print "FAIL: the search finds nothing even in $file\n"; $bad++ }
    }
    exit($bad ? 1 : 0);
' "$work"/onderzoek/* "$work"/gewoon/* || fail "particulars in the data files without names"
# The key lies apart from the data, nowhere in the data folder.
[ -z "$(find "$work/onderzoek" -name '*sleutel*')" ] || fail "a key file in the data folder"

# 2. PSPP reads the .sav and the CSV; both hold the same cases, without the dates.
{
    printf 'GET FILE="%s".\nDISPLAY DICTIONARY.\nLIST.\n' "$work/onderzoek/fv.sav"
    # The CSV's variables from its header row: the six text variables, numbers after them.
    printf 'GET DATA /TYPE=TXT /FILE="%s" /ENCODING="UTF-8" /ARRANGEMENT=DELIMITED /DELIMITERS="," /QUALIFIER=%s /FIRSTCASE=2 /VARIABLES=' \
        "$work/onderzoek/fv.csv" "'\"'"
    head -n1 "$work/onderzoek/fv.csv" | tr -d '\r' | tr ',' '\n' | while read -r v; do
        case $v in Naam | Test | Geslacht | School | Groep | Testleider) printf ' %s A35' "$v" ;; *) printf ' %s F8.2' "$v" ;; esac
    done
    printf '.\nLIST.\n'
} >"$work/read.sps"
pspp "$work/read.sps" -o "$work/read.csv" >"$work/pspp.log" 2>&1 || fail "pspp exit $?"
if grep -iE '(error|warning)' "$work/pspp.log"; then fail "pspp reported errors or warnings"; fi
grep -q '^AfnameJaar,' "$work/read.csv" || fail "PSPP finds no AfnameJaar in the .sav"
grep -qE '^(GebDatum|AfnameDatum),' "$work/read.csv" && fail "the .sav still has a date variable"
grep -q 'Jaar van afname' "$work/read.csv" || fail "AfnameJaar lacks its label in PSPP"
# Two listings of five cases each, the .sav's and the CSV's, that agree on Naam, Leeftijd and FVssSnelh.
perl -e '
    open my $f, "<", $ARGV[0] or die; my @tables; my $in = 0;
    while (<$f>) { s/\r?\n$//; if (/^Table: Data List/) { push @tables, []; $in = 1; next }
        if ($in && $_ eq "") { $in = 0; next } push @{$tables[-1]}, $_ if $in }
    die "expected two listings, found " . scalar(@tables) . "\n" unless @tables == 2;
    for my $t (@tables) { die "a listing has " . (@$t - 1) . " cases, not 5\n" unless @$t == 6 }
    sub cols { my @c; my $l = shift; while ($l =~ /\G("[^"]*"|[^,]*)(,|$)/g) { my $x = $1; $x =~ s/^"|"$//g;
        $x =~ s/\s+$//; push @c, $x; last if $2 eq "" } return @c }
    my @h0 = cols($tables[0][0]); my @h1 = cols($tables[1][0]);
    for my $r (1 .. 5) {
        my %a; @a{@h0} = cols($tables[0][$r]); my %b; @b{@h1} = cols($tables[1][$r]);
        for my $v (qw(Naam School Testleider AfnameJaar Leeftijd FVtt FVssSnelh)) {
            my ($x, $y) = ($a{$v}, $b{$v}); $x = 0 + $x if $x =~ /^[\d.]+$/; $y = 0 + $y if $y =~ /^[\d.]+$/;
            die "case $r, $v: .sav \"$x\", CSV \"$y\"\n" unless $x eq $y }
    }' "$work/read.csv" || fail "PSPP reads the .sav and the CSV differently"

# 3. R: haven reads the .sav, read.csv the CSV; the key leads every row back to
# the child, school and test leader of the same row of the data with names;
# every other value is that of the data with names.
cat >"$work/check.R" <<'EOF'
suppressMessages(library(haven))
args <- commandArgs(trailingOnly = TRUE)
dir <- args[1]; key_file <- args[2]
problems <- character()
check <- function(ok, what) if (!isTRUE(ok)) problems <<- c(problems, what)
key <- read.csv(key_file, encoding = "UTF-8", colClasses = "character", check.names = FALSE)
check(identical(names(key), c("Soort", "Pseudoniem", "Origineel", "Geboortedatum")), "key header")
back <- function(kind, p) {
  k <- key[key$Soort == kind, ]
  ifelse(p == "", "", k$Origineel[match(p, k$Pseudoniem)])
}
for (s in c("fv", "fw")) {
  S <- toupper(s)
  plain <- read_sav(file.path(dir, "gewoon", paste0(s, ".sav")))
  pseudo <- read_sav(file.path(dir, "onderzoek", paste0(s, ".sav")))
  csv <- read.csv(file.path(dir, "onderzoek", paste0(s, ".csv")), encoding = "UTF-8",
                  colClasses = c(Naam = "character", School = "character", Testleider = "character"),
                  na.strings = "")
  check(nrow(pseudo) == nrow(plain) && nrow(csv) == nrow(plain), paste(s, "row counts"))
  expected <- setdiff(names(plain), c("GebDatum", "AfnameDatum"))
  expected <- append(expected, "AfnameJaar", after = match("Leeftijd", expected) - 1)
  check(identical(names(pseudo), expected), paste(s, "sav variables:", paste(names(pseudo), collapse = " ")))
  check(identical(names(csv), expected), paste(s, "csv variables"))
  check(all(grepl("^P[2-9A-HJ-NP-Z]{8}$", pseudo$Naam)), paste(s, "pseudonym form"))
  check(identical(attr(pseudo$AfnameJaar, "label"), "Jaar van afname"), paste(s, "AfnameJaar label"))
  check(identical(attr(pseudo$Leeftijd, "label"), "Leeftijd in maanden"), paste(s, "Leeftijd label"))
  check(identical(as.numeric(pseudo$AfnameJaar), as.numeric(format(plain$AfnameDatum, "%Y"))),
        paste(s, "AfnameJaar is the year of AfnameDatum"))
  for (v in c("Naam", "School", "Testleider")) {
    original <- trimws(as.character(plain[[v]]), "right")
    check(identical(back(v, as.character(pseudo[[v]])), original), paste(s, v, "through the key (sav)"))
    check(identical(back(v, ifelse(is.na(csv[[v]]), "", csv[[v]])), original), paste(s, v, "through the key (csv)"))
  }
  for (v in setdiff(expected, c("Naam", "School", "Testleider", "AfnameJaar"))) {
    check(isTRUE(all.equal(zap_formats(zap_label(pseudo[[v]])), zap_formats(zap_label(plain[[v]])))),
          paste(s, v, "differs from the data with names"))
    if (is.numeric(pseudo[[v]]))
      check(isTRUE(all.equal(as.numeric(csv[[v]]), as.numeric(pseudo[[v]]))), paste(s, v, "csv and sav differ"))
  }
}
# One child, one pseudonym: both of José's administrations and his FW row.
fv <- read_sav(file.path(dir, "onderzoek", "fv.sav")); fw <- read_sav(file.path(dir, "onderzoek", "fw.sav"))
check(fv$Naam[1] == fv$Naam[4] && fv$Naam[1] == fw$Naam[1] && fv$Naam[1] != fv$Naam[2], "one child, one pseudonym")
if (length(problems)) { cat(paste("FAIL:", problems), sep = "\n"); quit(status = 1) }
cat("R read", nrow(fv) + nrow(fw), "cases through haven and read.csv\n")
EOF
Rscript "$work/check.R" "$work" "$key" || fail "R: see above"

# 4. A second export with the same key: the same pseudonyms, the key unchanged.
cp "$key" "$work/key.before"
run "$cli" csv --subtest FV --data "$work/fv.txt" --out "$work/onderzoek/fv2.csv" --pseudonymise "$key"
cmp -s "$work/onderzoek/fv.csv" "$work/onderzoek/fv2.csv" || fail "a second export gave other pseudonyms"
cmp -s "$key" "$work/key.before" || fail "a second export changed the key"
grep -q 'Sleutelbestand ongewijzigd' "$work/out" || fail "the second export does not say the key is unchanged"
# A new child is added to the key; everyone already in it keeps the rows.
printf '%b\r\n' "${fv[@]}" 'Nieuw_01;FV;meisje;01;01;2004;01;06;2011;Zuid 1;4;Mevr. Bakker;4;1;30;1;35;0;28;1;40;1' >"$work/fv3.txt"
run "$cli" csv --subtest FV --data "$work/fv3.txt" --out "$work/onderzoek/fv3.csv" --pseudonymise "$key"
[ "$(head -c "$(wc -c <"$work/key.before")" "$key" | cmp - "$work/key.before" && echo same)" = same ] ||
    fail "the extended key does not begin with the earlier key"
[ "$(grep -c '^Naam,' "$key")" -eq 5 ] || fail "the key should now hold five children"
[ "$(head -n6 "$work/onderzoek/fv3.csv")" = "$(cat "$work/onderzoek/fv.csv")" ] || fail "the earlier rows changed"

# 5. Refusals: exit 1, the data file not written, the key as it was.
refused() {
    local what=$1 out=$2 keyfile=$3 message=$4
    local before=""
    [ -f "$keyfile" ] && before=$(sha256sum <"$keyfile")
    "$cli" csv --subtest FV --data "$work/fv.txt" --out "$out" --pseudonymise "$keyfile" >/dev/null 2>"$work/err"
    local rc=$?
    [ "$rc" -eq 1 ] || fail "$what: exit $rc, not 1"
    grep -q -- "$message" "$work/err" || { fail "$what: message lacks \"$message\""; cat "$work/err"; }
    [ ! -e "$out" ] || fail "$what: $out was written"
    if [ -n "$before" ]; then
        [ "$(sha256sum <"$keyfile")" = "$before" ] || fail "$what: the key was changed"
    else
        [ ! -e "$keyfile" ] || fail "$what: a key was written"
    fi
}
refused "key in the data folder" "$work/onderzoek/x.csv" "$work/onderzoek/sleutel.csv" "niet in de map van het databestand"
mkdir -p "$work/onderzoek/sub"
refused "key below the data folder" "$work/onderzoek/x.csv" "$work/onderzoek/sub/sleutel.csv" "niet in de map van het databestand"
ln -s "$work/onderzoek" "$work/link"
refused "key through a link to the data folder" "$work/onderzoek/x.csv" "$work/link/sleutel.csv" "niet in de map van het databestand"
printf 'Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,=HYPERLINK(A1)\r\n' >"$work/sleutels/kwaad.csv"
refused "a key with a formula" "$work/onderzoek/x.csv" "$work/sleutels/kwaad.csv" 'begint met "="'
printf 'Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,Jan\r\nNaam,PABCDEFGH,Els\r\n' >"$work/sleutels/dubbel.csv"
refused "a key with a pseudonym twice" "$work/onderzoek/x.csv" "$work/sleutels/dubbel.csv" "dat al op regel 2 staat"
refused "the combined file as key" "$work/onderzoek/x.csv" "$work/fv.txt" "wordt niet gebruikt"
: >"$work/geen-map"
refused "a key that cannot be written" "$work/onderzoek/x.csv" "$work/geen-map/sleutel.csv" "Kan bestand"

# 6. The combined file and the syntax stay as they are: with names, as documented.
"$cli" syntax --subtest FV --data "$work/fv.txt" --out "$work/fv.sps" >/dev/null 2>&1 || fail "syntax exit $?"
grep -q "$(printf 'Jos\xe9;FV;jongen;15;03;2003')" "$work/fv.sps" || fail "the syntax lost its data lines"
"$cli" syntax --subtest FV --data "$work/fv.txt" --out "$work/x.sps" --pseudonymise "$key" >/dev/null 2>&1 &&
    fail "syntax accepted --pseudonymise"

# 7. Two children sharing a code. Sam born 2003 is tested at two schools, Sam
# born 2002 at the first: PSPP and R see two children, the first Sam once.
items='12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4'
sams=(
  "Sam;FV;jongen;15;03;2003;10;09;2010;De Linde, Noord;4;Mevr. Bakker;$items"
  "Sam;FV;jongen;15;03;2002;10;09;2010;De Linde, Noord;5;Mevr. Bakker;$items"
  "Sam;FV;jongen;15;03;2003;20;06;2011;Oost 10;5;Mevr. Bakker;$items"
)
printf '%s\r\n' "${sams[@]}" >"$work/sams.txt"
samkey="$work/sleutels/sams.csv"
run "$cli" sav --subtest FV --data "$work/sams.txt" --out "$work/onderzoek/sams.sav" --pseudonymise "$samkey"
printf 'GET FILE="%s".\nLIST /VARIABLES=Naam School.\n' "$work/onderzoek/sams.sav" >"$work/sams.sps"
pspp "$work/sams.sps" -o "$work/sams-read.csv" >"$work/pspp.log" 2>&1 || fail "pspp exit $? on the Sams"
mapfile -t names < <(grep -E '^P[2-9A-HJ-NP-Z]{8},' "$work/sams-read.csv" | cut -d, -f1)
[ "${#names[@]}" -eq 3 ] || fail "PSPP lists ${#names[@]} Sams, not 3"
[ "${names[0]}" = "${names[2]}" ] || fail "PSPP: the Sam tested at two schools has two pseudonyms"
[ "${names[0]}" != "${names[1]}" ] || fail "PSPP: two Sams share the pseudonym ${names[0]}"
cat >"$work/sams.R" <<'RSCRIPT'
suppressMessages(library(haven))
args <- commandArgs(trailingOnly = TRUE)
d <- read_sav(args[1])
key <- read.csv(args[2], encoding = "UTF-8", colClasses = "character")
kids <- key[key$Soort == "Naam", ]
born <- kids$Geboortedatum[match(d$Naam, kids$Pseudoniem)]
ok <- length(unique(d$Naam)) == 2 && nrow(kids) == 2 && all(kids$Origineel == "Sam") &&
  identical(born, c("15-03-2003", "15-03-2002", "15-03-2003"))
if (!ok) { cat("FAIL: R sees", length(unique(d$Naam)), "Sams; born", born, "\n"); quit(status = 1) }
RSCRIPT
Rscript "$work/sams.R" "$work/onderzoek/sams.sav" "$samkey" || fail "R: the Sams, see above"

# A key from before birth dates were kept: its Sam is the one Sam of data
# that hold one, keeping his pseudonym; with two Sams it cannot say whose
# pseudonym it is, so nothing is written and ksp-cli fails.
oldkey="$work/sleutels/oud.csv"
printf 'Soort,Pseudoniem,Origineel\r\nNaam,PABCDEFGH,Sam\r\n' >"$oldkey"
cp "$oldkey" "$work/oud.before"
"$cli" csv --subtest FV --data "$work/sams.txt" --out "$work/onderzoek/sams-oud.csv" --pseudonymise "$oldkey" \
    >/dev/null 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "an old key for two Sams: exit $rc, not 1"
for said in '"Sam"' PABCDEFGH 15-03-2002 15-03-2003 'niets geschreven'; do
    grep -qF -- "$said" "$work/err" || fail "the refusal does not say $said: $(cat "$work/err")"
done
[ ! -e "$work/onderzoek/sams-oud.csv" ] || fail "an old key for two Sams: the data file was written"
cmp -s "$oldkey" "$work/oud.before" || fail "an old key for two Sams: the key was changed"
grep -v ';15;03;2002;' "$work/sams.txt" >"$work/sam.txt"
run "$cli" csv --subtest FV --data "$work/sam.txt" --out "$work/onderzoek/sam-oud.csv" --pseudonymise "$oldkey"
[ "$(tail -n +2 "$work/onderzoek/sam-oud.csv" | cut -d, -f1 | sort -u)" = PABCDEFGH ] ||
    fail "the one Sam lost his pseudonym from the old key: $(cat "$work/onderzoek/sam-oud.csv")"
grep -q '^Naam,PABCDEFGH,Sam,15-03-2003' "$oldkey" || fail "the old key did not get Sam's birth date: $(cat "$oldkey")"

if [ "$failures" -ne 0 ]; then
    echo "pseudonymise_readers: $failures check(s) failed"
    exit 1
fi
echo "pseudonymise_readers: all checks passed"
