#!/bin/sh
# Runs a test program in a network namespace of its own, so that its fake
# servers can take the fixed ports 5135 and 5136 and multicast stays on lo:
# lo up, the host name's address on lo when it lies outside 127/8, and the
# multicast range routed through lo.  Without the rights for a namespace the
# program runs as it is and those tests skip.
if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
  exec unshare -n sh -c '
    ip link set lo up || exit 1
    addr=$(getent ahostsv4 "$(hostname)" 2>/dev/null | head -n 1 | cut -d " " -f 1)
    case "$addr" in
      ""|127.*) ;;
      *) ip addr add "$addr/32" dev lo ;;
    esac
    ip route add 224.0.0.0/4 dev lo src 127.0.0.1 || exit 1
    VASKOR_TEST_NETNS=1 exec "$@"' netns_run "$@"
fi
exec "$@"
