#!/usr/bin/env bash
# Fails when a build used a system file that the set-up would not install on a
# fresh machine.
#
#   scripts/check-packages.sh [--list FILE] BUILD_DIR...
#
# The files a build used: every header in ninja's dependency log, the CMake
# files its configure step read, every input of every link (the compiler
# driver's own link line, so crt files, runtimes and sanitizer libraries count
# too), the shared libraries the built programs load (ldd), and the build's
# tools (compilers, linker, archiver, ninja, cmake, pkg-config, moc). Each
# file's owning Debian package must be in the package list (default
# scripts/packages.txt), an Essential package, or installed as a dependency
# (Depends, Pre-Depends, recursively) of one of those. A file that no package
# owns fails as well.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
list="$top/scripts/packages.txt"
if [ "${1:-}" = "--list" ]; then
  list=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--list FILE] BUILD_DIR..." >&2; exit 2; }
[ -r "$list" ] || { echo "check-packages: cannot read the package list $list" >&2; exit 2; }
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
used="$work/used"       # one used file a line
: > "$used"
skip=("$(realpath "$top")")

cacheValue() {  # cacheValue BUILD_DIR NAME: a value of the CMake cache
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" | head -n 1
}

for b in "$@"; do
  [ -f "$b/build.ninja" ] && [ -f "$b/CMakeCache.txt" ] ||
    { echo "check-packages: $b is not a configured Ninja build" >&2; exit 2; }
  b=$(realpath "$b")
  skip+=("$b")

  # Headers: ninja's dependency log names every file each object included.
  # Relative names are inside the build folder.
  ninja -C "$b" -t deps | awk '/^[ \t]+\// { print $1 }' >> "$used"

  # CMake files the configure step read (find modules, package configs): the
  # inputs of build.ninja.
  ninja -C "$b" -t query build.ninja | awk '/^ +(\| )?\// { print $NF }' >> "$used"

  # Tools: the programs the build commands run, the configure step's
  # compilers and pkg-config, ninja and moc.
  ninja -C "$b" -t commands | sed 's/ && /\n/g' | awk '$1 ~ /^\// { print $1 }' | sort -u >> "$used"
  for v in CMAKE_C_COMPILER CMAKE_CXX_COMPILER CMAKE_MAKE_PROGRAM CMAKE_COMMAND PKG_CONFIG_EXECUTABLE; do
    t=$(cacheValue "$b" "$v")
    [ -n "$t" ] && [ -f "$t" ] && echo "$t" >> "$used"
  done
  find "$b" -name AutogenInfo.json -exec sed -n 's/^ *"MOC_EXECUTABLE" *: *"\(.*\)",\?$/\1/p' {} + >> "$used"

  # Link inputs. Each link command of the build runs again with -###, which
  # prints the linker's full command line (implicit files and libraries
  # included) without linking.
  compilers=" $(cacheValue "$b" CMAKE_C_COMPILER) $(cacheValue "$b" CMAKE_CXX_COMPILER) "
  ninja -C "$b" -t commands | grep -v -e ' -c ' | sed 's/ && /\n/g' | sort -u |
    while IFS= read -r cmd; do
      first=${cmd%% *}
      case "$compilers" in *" $first "*) ;; *) continue ;; esac
      (cd "$b" && eval "$first -### ${cmd#* }") 2>&1 | grep '^ [/"]' || true
    done > "$work/links"
  # Each line is one linker command: its files, and each -l as the names it
  # may stand for in the order the linker looks for them.
  awk -v OFS='\t' '
    {
      # Words are separated by blanks; a word with special characters is
      # quoted ("...", with \" and \\ inside).
      nt = 0; nl = 0; line = $0
      for (;;) {
        sub(/^ +/, "", line)
        if (line == "") break
        if (substr(line, 1, 1) == "\"") {
          w = ""; j = 2
          while (j <= length(line) && substr(line, j, 1) != "\"") {
            c = substr(line, j, 1)
            if (c == "\\") { ++j; c = substr(line, j, 1) }
            w = w c; ++j
          }
          line = substr(line, j + 1)
        } else {
          j = index(line " ", " ")
          w = substr(line, 1, j - 1); line = substr(line, j)
        }
        tok[++nt] = w
      }
      for (i = 1; i <= nt; ++i) if (tok[i] ~ /^-L./) L[++nl] = substr(tok[i], 3)
      split("/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu /lib /usr/lib", d, " ")
      for (i = 1; i in d; ++i) L[++nl] = d[i]
      static = 0
      for (i = 1; i <= nt; ++i) {
        t = tok[i]
        if (t == "-Bstatic" || t == "-static") static = 1
        else if (t == "-Bdynamic") static = 0
        else if (t ~ /^-l./) {
          name = substr(t, 3); ++g
          for (k = 1; k <= nl; ++k)
            if (name ~ /^:/) print "lib", g, t, L[k] "/" substr(name, 2)
            else {
              if (!static) print "lib", g, t, L[k] "/lib" name ".so"
              print "lib", g, t, L[k] "/lib" name ".a"
            }
        } else if (t ~ /^\//) print "file", ++g, t, t
      }
    }' "$work/links" > "$work/linkcandidates"
  declare -A found=()
  declare -A wanted=()
  while IFS=$'\t' read -r kind group token path; do
    [ -n "${found[$group]:-}" ] && continue
    [ "$kind" = lib ] && wanted[$group]=$token
    if [ -f "$path" ]; then
      found[$group]=1
      echo "$path" >> "$used"
    fi
  done < "$work/linkcandidates"
  for g in "${!wanted[@]}"; do
    [ -n "${found[$g]:-}" ] || echo "UNRESOLVED ${wanted[$g]}" >> "$used"
  done
  if grep -q '^UNRESOLVED ' "$used"; then
    echo "check-packages: libraries of link lines not found: $(grep '^UNRESOLVED ' "$used" | cut -d' ' -f2 | sort -u | tr '\n' ' ')" >&2
    exit 1
  fi

  # Shared libraries the built programs load.
  find "$b" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print |
    while IFS= read -r f; do
      IFS= read -r -n 4 magic < "$f" || true
      [ "$magic" = $'\177ELF' ] && ldd "$f" 2>/dev/null || true
    done | awk '$2 == "=>" && $3 == "not" { print "NOTFOUND " $1; next }
                $2 == "=>" && $3 ~ /^\// { print $3; next }
                $1 ~ /^\// { print $1 }' | sort -u >> "$used"
  if grep -q '^NOTFOUND ' "$used"; then
    echo "check-packages: the built programs load libraries that are not installed: $(grep '^NOTFOUND ' "$used" | cut -d' ' -f2 | sort -u | tr '\n' ' ')" >&2
    exit 1
  fi
done

# Only system files: nothing of the sources or the builds. Names are folded
# ("." and ".." removed) first.
tr '\n' '\0' < "$used" | xargs -0 realpath -s -m -- | sort -u | awk -v skip="${skip[*]}" '
  BEGIN { n = split(skip, s, " ") }
  { for (i = 1; i <= n; ++i) if (index($0, s[i] "/") == 1) next; print }' > "$work/files"
if [ ! -s "$work/files" ] || ! grep -q '^/usr/include/' "$work/files"; then
  echo "check-packages: no system headers in the builds' records; was the build run?" >&2
  exit 2
fi

# A file is known to dpkg by one of its names: as used or with every link
# resolved, each with or without the leading /usr (the merged /usr layout
# makes /lib and /usr/lib one folder).
tr '\n' '\0' < "$work/files" | xargs -0 realpath -m -- > "$work/resolved"
paste -d '\t' "$work/files" "$work/resolved" | awk -F'\t' '
  function both(p) { print $1 "\t" p; if (p ~ /^\/usr\//) print $1 "\t" substr(p, 5); else print $1 "\t/usr" p }
  { both($1); both($2) }' > "$work/candidates"
cut -f2 "$work/candidates" | sort -u | tr '\n' '\0' |
  xargs -0 dpkg -S 2>/dev/null | grep -v '^diversion by' > "$work/owners" || true

# The packages the list brings: the listed and Essential packages and,
# recursively, what they depend on. Of the alternatives a | b the first that
# is installed counts; a virtual package counts as all its installed providers.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' -v listfile="$list" '
  function bare(s) { sub(/\(.*/, "", s); gsub(/[ \t]/, "", s); sub(/:.*/, "", s); return s }
  function add(p) { if (!(p in covered)) { covered[p] = 1; queue[++qn] = p } }
  $1 ~ /^ii/ {
    installed[$2] = 1
    deps[$2] = deps[$2] "," $5
    n = split($4, pv, ",")
    for (i = 1; i <= n; ++i) { v = bare(pv[i]); if (v != "") providers[v] = providers[v] " " $2 }
    if ($3 == "yes") essential[$2] = 1
  }
  END {
    while ((getline line < listfile) > 0) {
      sub(/#.*/, "", line); gsub(/[ \t\r]/, "", line)
      if (line == "") continue
      if (line in installed) add(line)
      else print "MISSING\t" line
    }
    for (p in essential) add(p)
    for (qi = 1; qi <= qn; ++qi) {
      ng = split(deps[queue[qi]], groups, ",")
      for (g = 1; g <= ng; ++g) {
        na = split(groups[g], alts, "|")
        for (a = 1; a <= na; ++a) {
          name = bare(alts[a])
          if (name == "") continue
          if (name in installed) { add(name); break }
          if (name in providers) {
            np = split(providers[name], pp, " ")
            for (k = 1; k <= np; ++k) add(pp[k])
            break
          }
        }
      }
    }
    for (p in covered) print "COVERED\t" p
  }' > "$work/covered"

missingListed=$(awk -F'\t' '$1 == "MISSING" { print $2 }' "$work/covered" | tr '\n' ' ')

# Each used file against its owners.
awk -F'\t' -v ownersfile="$work/owners" -v coveredfile="$work/covered" '
  BEGIN {
    while ((getline line < coveredfile) > 0) { split(line, c, "\t"); if (c[1] == "COVERED") covered[c[2]] = 1 }
    while ((getline line < ownersfile) > 0) {
      i = index(line, ": /")
      if (i == 0) continue
      owner[substr(line, i + 2)] = substr(line, 1, i - 1)
    }
  }
  !($1 in done) && ($2 in owner) { done[$1] = owner[$2] }
  { seen[$1] = 1 }
  END {
    for (f in seen) {
      if (!(f in done)) { print "UNOWNED\t" f; continue }
      n = split(done[f], pk, ", ")
      ok = 0
      for (i = 1; i <= n; ++i) { sub(/:.*/, "", pk[i]); if (pk[i] in covered) ok = 1 }
      print (ok ? "OK" : "UNLISTED") "\t" pk[1] "\t" f
    }
  }' "$work/candidates" | sort > "$work/verdicts"

files=$(wc -l < "$work/verdicts")
packages=$(awk -F'\t' '$1 != "UNOWNED" { print $2 }' "$work/verdicts" | sort -u | wc -l)
echo "Package check: $files system files used by $*, from $packages packages."
status=0
if [ -n "$missingListed" ]; then
  echo "FAIL: listed in $list but not installed (run scripts/setup.sh): $missingListed"
  status=1
fi
if grep -q '^UNLISTED' "$work/verdicts"; then
  echo "FAIL: the build used files of packages that $list does not bring:"
  awk -F'\t' '$1 == "UNLISTED" { n[$2]++; if (!($2 in first)) first[$2] = $3 }
              END { for (p in n) printf "  %-28s %s%s\n", p, first[p], (n[p] > 1 ? " and " (n[p] - 1) " more" : "") }' "$work/verdicts" | sort
  echo "Add each package to $list."
  status=1
fi
if grep -q '^UNOWNED' "$work/verdicts"; then
  echo "FAIL: the build used files that no Debian package installed:"
  awk -F'\t' '$1 == "UNOWNED" { print "  " $2 }' "$work/verdicts"
  status=1
fi
[ $status -eq 0 ] && echo "Every one comes with a package of $list."
exit $status
