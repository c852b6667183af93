#!/usr/bin/env bash
# Runs a test command as an ordinary user with a Wine prefix of its own under the build folder:
# Wine run by root overwrites read-only files, so a refused copy can only be seen this way.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
# An ordinary user already sees the refusals in the usual test runs.
[ "$(id -u)" -eq 0 ] || exec "$@"

user=65534
as_user() { setpriv --reuid=$user --regid=$user --clear-groups "$@"; }

# The user must reach the scripts and programs it runs; a checkout inside a private folder hides them.
for path in "$@"; do
  if [ -e "$path" ] && ! as_user test -r "$path"; then
    echo "as-user: uid $user cannot read $path; skipped" >&2
    exit 77
  fi
done

home=$build_dir/as-user
mkdir -p "$home"
chown "$user:$user" "$home"
# Wine insists that the prefix, and the home it keeps its profile in, belong to the user running it.
# shellcheck disable=SC2016 # the inner bash expands its own arguments
exec setpriv --reuid=$user --regid=$user --clear-groups \
  env HOME="$home" USER=nobody LOGNAME=nobody BUILD="$home" WINEPREFIX="$home/wineprefix" \
  bash -c 'source "$0"; wine_prefix_ready; status=0; "$@" || status=$?; wine_stop; exit $status' \
  "$repo_root/tools/wine-env.sh" "$@"
