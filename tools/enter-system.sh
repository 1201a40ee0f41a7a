#!/bin/sh
# Usage: enter-system.sh ROOT APT_ARCHIVES [--with-tmp] COMMAND...
# Runs COMMAND inside the Debian system at ROOT (made by mmdebstrap), in the same process: mounts
# its /proc, /dev and /sys, this system's APT_ARCHIVES as its package cache and, with
# --with-tmp, this system's /tmp (the X server's and the buses' sockets), then changes root.
# Meant to run in a mount namespace of its own (unshare --mount), which takes the mounts away
# when its last process ends.
set -eu
root=$1 archives=$2
shift 2
mount --bind "$root" "$root" # a mount point, as / is: namespaces made inside need one
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount --bind "$archives" "$root/var/cache/apt/archives"
if [ "${1:-}" = --with-tmp ]; then
    shift
    mount --rbind /tmp "$root/tmp"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
exec chroot "$root" "$@"
