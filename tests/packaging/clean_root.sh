# SPDX-License-Identifier: GPL-3.0-or-later
# A clean root for installing .deb files with no network: it holds only the
# packages that the .deb files' Depends and Pre-Depends call for, recursively,
# copied from this machine's installed packages with their dpkg records, so
# that dpkg itself checks the dependencies when it installs into the root.
# Sourced by debs.sh; needs root (or a user namespace that maps to it).

declare -A host_provider=()

# Fills host_provider: each installed package, and each name it provides, to
# the installed package.
read_host_packages() {
  local pkg status provides name
  while IFS=$'\t' read -r pkg status provides; do
    [ "$status" = installed ] || continue
    host_provider[$pkg]=$pkg
    IFS=',' read -ra names <<<"$provides"
    for name in "${names[@]}"; do
      name=${name%%(*}
      name=${name// /}
      [ -n "$name" ] && [ -z "${host_provider[$name]:-}" ] && host_provider[$name]=$pkg
    done
  done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\t${Provides}\n')
}

# Prints the installed packages that the .deb files $@ need, recursively:
# of each "a | b" the first that is installed. The .deb files' own packages
# count as present.
host_closure() {
  local -A seen=()
  local queue=() deb i=0 group alt name chosen
  for deb in "$@"; do seen[$(dpkg-deb -f "$deb" Package)]=1; done
  need() {
    IFS=',' read -ra groups <<<"$1"
    for group in "${groups[@]}"; do
      [ -n "${group// /}" ] || continue
      chosen=
      IFS='|' read -ra alts <<<"$group"
      for alt in "${alts[@]}"; do
        name=${alt%%(*}
        name=${name%%:*}
        name=${name// /}
        [ -n "${seen[$name]:-}" ] && { chosen=$name; break; }
        [ -n "${host_provider[$name]:-}" ] && { chosen=${host_provider[$name]}; break; }
      done
      [ -n "$chosen" ] || { echo "not installed on this machine: $group" >&2; return 1; }
      [ -n "${seen[$chosen]:-}" ] || { seen[$chosen]=1; queue+=("$chosen"); }
    done
  }
  for deb in "$@"; do
    need "$(dpkg-deb -f "$deb" Pre-Depends), $(dpkg-deb -f "$deb" Depends)" || return 1
  done
  while [ $i -lt ${#queue[@]} ]; do
    need "$(dpkg-query -W -f='${Pre-Depends}, ${Depends}' "${queue[$i]}")" || return 1
    i=$((i + 1))
  done
  printf '%s\n' "${queue[@]}"
}

# An empty root with a merged /usr and an empty dpkg database.
make_root() {
  local root=$1 d
  mkdir -p "$root"/usr/{bin,sbin,lib,lib64} "$root"/var/lib/dpkg/{info,updates,triggers} \
    "$root"/proc "$root"/tmp
  for d in bin sbin lib lib64; do ln -s "usr/$d" "$root/$d"; done
  chmod 1777 "$root/tmp"
  : >"$root/var/lib/dpkg/status"
  : >"$root/var/lib/dpkg/available"
}

# Copies the installed packages $2... into the root $1 with their records,
# those the root has already left out.
add_host_packages() {
  local root=$1 pkg name
  shift
  local files=$root/../host-files
  : >"$files"
  for pkg in "$@"; do
    [ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" = installed ] &&
      continue
    name=$(dpkg-query -W -f='${binary:Package}' "$pkg")
    dpkg-query -L "$pkg" | grep '^/' | tee "$root/var/lib/dpkg/info/$name.list" >>"$files"
    { dpkg-query -s "$pkg"; echo; } >>"$root/var/lib/dpkg/status"
  done
  # Files a local dpkg setting left out (say, documentation) are missing here too.
  tar -C / --no-recursion --ignore-failed-read -cf - -T "$files" 2>/dev/null |
    tar -C "$root" --keep-directory-symlink --no-same-owner -xf -
}

# Runs $2... in the root $1 from the folder $ROOT_WD (default /tmp), with
# /proc of its own, a clean environment and the display of the caller.
in_root() {
  local root=$1
  shift
  env -i PATH=/usr/bin HOME=/tmp LANG=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} \
    unshare --mount --pid --fork --kill-child --mount-proc=/proc --root="$root" \
    --wd="${ROOT_WD:-/tmp}" "$@"
}
