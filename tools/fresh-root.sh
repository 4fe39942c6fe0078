#!/usr/bin/env bash
# Runs the README's commands where nothing is installed yet: a fresh minimal Debian 12 root made
# with debootstrap from the archive this machine's apt sources name, with a copy of this tree
# (without its build folders) at /src/main and shared/ beside it. For changes to the set-up; CI
# does not run it. Needs root (debootstrap, mount, chroot).
#
# Usage: tools/fresh-root.sh [-u root|sudo|plain] [-k] [COMMAND]
#   -u  who runs COMMAND: root (default), a user with sudo, or a user with neither root nor sudo
#   -k  keep the root afterwards (its path is printed) instead of removing it
#   COMMAND runs in /src/main; default: bash .ci/run. QUARLEN_JOBS is passed inside.
set -euo pipefail

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUN_AS=root
KEEP=0
while getopts "u:k" option; do
  case "$option" in
    u) RUN_AS="$OPTARG" ;;
    k) KEEP=1 ;;
    *) sed -n '7,10p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
COMMAND="${1:-bash .ci/run}"
case "$RUN_AS" in root | sudo | plain) ;; *) echo "fresh-root: -u root|sudo|plain" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "fresh-root: run as root (debootstrap, mount, chroot)" >&2; exit 1; }

# The Debian archive of the machine's apt sources (one-line and deb822 forms): its first URI
# that serves bookworm, and every line of that archive and its security archive for inside.
debian_archive_lines() {
  local files=(/etc/apt/sources.list.d/*.sources)
  [ -e "${files[0]}" ] && awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris ~ /\/debian(-security)?\/?( |$)/)
        for (i = split(suites, s, " "); i > 0; i--)
          print "deb " uris " " s[i] " " components
      types = uris = suites = components = ""
    }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
    END { flush() }' "${files[@]}"
  [ -f /etc/apt/sources.list ] &&
    grep -E '^deb[[:space:]]+[a-z]+://[^[:space:]]*/debian(-security)?/?[[:space:]]' /etc/apt/sources.list
  true
}

ARCHIVE_LINES="$(debian_archive_lines)"
MIRROR="$(awk '$3 == "bookworm" { print $2; exit }' <<<"$ARCHIVE_LINES")"
[ -n "$MIRROR" ] || { echo "fresh-root: no Debian bookworm archive in the apt sources" >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
  apt-get install -y -qq debootstrap >&2 || { echo "fresh-root: cannot install debootstrap" >&2; exit 1; }
fi

ROOT="$(mktemp -d /var/tmp/quarlen-fresh-root.XXXXXX)"
chmod 755 "$ROOT"
MOUNTS=()
cleanup() {
  local index
  for ((index = ${#MOUNTS[@]} - 1; index >= 0; index--)); do
    umount -l "${MOUNTS[index]}" 2>/dev/null || true
  done
  if [ "$KEEP" -eq 1 ]; then
    echo "fresh-root: kept $ROOT" >&2
  else
    rm -rf --one-file-system "$ROOT"
  fi
}
trap cleanup EXIT

mount_in_root() {  # mount_in_root <type> <folder inside the root> [options]
  mkdir -p "$ROOT$2"
  mount -t "$1" ${3:+-o "$3"} "$1" "$ROOT$2" || { echo "fresh-root: cannot mount $1 on $ROOT$2" >&2; exit 1; }
  MOUNTS+=("$ROOT$2")
}

started=$SECONDS
echo "fresh-root: debootstrap bookworm from $MIRROR into $ROOT" >&2
debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR" >"$ROOT.debootstrap.log" 2>&1 || {
  tail -20 "$ROOT.debootstrap.log" >&2
  exit 1
}
rm -f "$ROOT.debootstrap.log"
echo "$ARCHIVE_LINES" >"$ROOT/etc/apt/sources.list"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount_in_root proc /proc
mount_in_root sysfs /sys ro
mount_in_root devpts /dev/pts newinstance,ptmxmode=0666
mount_in_root tmpfs /dev/shm mode=1777
chmod 1777 "$ROOT/tmp"

# The tree as a checkout or tarball holds it, without build folders, and shared/ beside it.
mkdir -p "$ROOT/src/main"
tar -C "$REPO_DIR" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$ROOT/src/main" -xf -
if [ -d "$REPO_DIR/../shared" ]; then
  cp -rL "$REPO_DIR/../shared" "$ROOT/src/shared"
fi

inside() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
user_command=(/bin/bash -c "cd /src/main && QUARLEN_JOBS='${QUARLEN_JOBS:-}' CI=true $COMMAND")
[ -n "${QUARLEN_JOBS:-}" ] || user_command=(/bin/bash -c "cd /src/main && CI=true $COMMAND")
if [ "$RUN_AS" != root ]; then
  # A player's account: with sudo (as an administrator would set it up) or with neither.
  if [ "$RUN_AS" = sudo ]; then
    inside apt-get update -qq >&2
    inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >&2
  fi
  inside useradd --create-home --shell /bin/bash player
  [ "$RUN_AS" = sudo ] && echo "player ALL=(ALL) NOPASSWD: ALL" >"$ROOT/etc/sudoers.d/player"
  inside chown -R player:player /src
  user_command=(/usr/sbin/runuser -u player -- env HOME=/home/player "${user_command[@]}")
fi

echo "fresh-root: set up in $((SECONDS - started)) s; running '$COMMAND' as $RUN_AS" >&2
run_started=$SECONDS
status=0
inside HOME=/root "${user_command[@]}" </dev/null || status=$?
echo "fresh-root: '$COMMAND' as $RUN_AS exited $status after $((SECONDS - run_started)) s" \
  "($((SECONDS - started)) s in all)" >&2
exit "$status"
