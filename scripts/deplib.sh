# Shell functions the dependency checks share (sourced by depcheck.sh and packagecheck.sh): who
# owns a file, and which packages a set of packages brings in.

# Reads paths, writes "package[, package...]<TAB>path" for each one dpkg knows.
owners() {
  # dpkg -S exits non-zero when any path of a batch is unknown; those are handled by the caller.
  { xargs -r -d '\n' dpkg -S -- 2>/dev/null || true; } \
    | awk '!/^diversion by/ { i = index($0, ": /"); print substr($0, 1, i - 1) "\t" substr($0, i + 2) }'
}

# owners_with_aliases FILES OUT NOBODY: like owners for the sorted list of paths in FILES, into
# OUT; Debian 12's /usr merge leaves some files registered under /lib or /bin, and alternatives
# and version links under a name dpkg does not know, so those forms are tried in turn. The paths
# nobody owns go to NOBODY.
owners_with_aliases() {
  local files=$1 out=$2 nobody=$3 tmp
  tmp=$(mktemp -d)
  owners <"$files" >"$out"
  cut -f2 "$out" | sort -u >"$tmp/found"
  comm -23 "$files" "$tmp/found" >"$tmp/unowned"
  while read -r file; do
    target=$(readlink -f -- "$file")
    for candidate in "$target" "${file#/usr}" "${target#/usr}"; do
      [ "$candidate" != "$file" ] && printf '%s\t%s\n' "$candidate" "$file"
    done
  done <"$tmp/unowned" | sort -u >"$tmp/aliases"
  cut -f1 "$tmp/aliases" | sort -u | owners >"$tmp/alias-owned"
  # Map each alias's owner back to the file (first alias that is owned wins).
  awk -F'\t' 'NR == FNR { owner[$2] = $1; next }
              ($2 in done) == 0 && ($1 in owner) { print owner[$1] "\t" $2; done[$2] = 1 }' \
    "$tmp/alias-owned" "$tmp/aliases" >>"$out"
  cut -f2 "$out" | sort -u >"$tmp/found"
  comm -23 "$files" "$tmp/found" >"$nobody"
  rm -rf "$tmp"
}

# closure PACKAGES...: writes the packages that PACKAGES bring in through Depends and Pre-Depends
# (not Recommends), with PACKAGES themselves and every package of Priority required or important
# (which every Debian 12 machine has), sorted.
closure() {
  {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
      --no-replaces --no-enhances "$@" 2>/dev/null \
      | awk '/^[^ ]/ { gsub(/[<>]/, ""); sub(/:.*/, ""); print }'
    dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" || $2 == "important" { print $1 }'
  } | sort -u
}

# unowned_by CLOSURE OWNED: writes "package[, package...]<TAB>path" for every line of OWNED (as
# owners writes it) whose packages are none of CLOSURE's, sorted.
unowned_by() {
  awk -F'\t' 'NR == FNR { ok[$1] = 1; next }
              { n = split($1, pkgs, /, /); good = 0; names = ""
                for (i = 1; i <= n; i++) { sub(/:.*/, "", pkgs[i]); if (pkgs[i] in ok) good = 1
                                            names = names (i > 1 ? ", " : "") pkgs[i] }
                if (!good) print names "\t" $2 }' "$1" "$2" | sort
}
