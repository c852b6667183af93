#!/usr/bin/env bash
# Prints why make release must not run, when make (the process $1) was started for it with an option
# that would skip the release script (-t, -q, -n, -o and their long names) or report its failure as
# success (-i); prints nothing otherwise. It reads make's own arguments and the MAKEFLAGS of make's
# environment, which a setting on make's command line cannot change, as it can what the Makefile sees.
set -euo pipefail
mapfile -d '' -t arguments <"/proc/$1/cmdline"
arguments=("${arguments[@]:1}")
# An option's argument named release, as in -o release, makes it a goal too.
printf '%s\n' "${arguments[@]}" | grep -qx release || exit 0
flags=$(tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^MAKEFLAGS=//p')
flags=${flags%% -- *}
# make writes its one-letter flags first, without a dash.
read -r -a inherited <<<"$flags"
case ${inherited[0]:-} in -* | *=* | '') ;; *) inherited[0]=-${inherited[0]} ;; esac

refused() {  # $1: an argument of make; prints the option in it that is refused
  local letters name long
  case $1 in
    --?*)
      name=${1#--}
      name=${name%%=*}
      # make takes any abbreviation of a long option that names only one.
      for long in touch question just-print dry-run recon ignore-errors old-file assume-old; do
        if [[ $long == "$name"* ]]; then printf -- "--%s\n" "$long"; return; fi
      done
      ;;
    -?*)
      letters=${1#-}
      while [ -n "$letters" ]; do
        case ${letters:0:1} in
          [itqno]) printf -- "-%s\n" "${letters:0:1}"; return ;;
          [CfIjlOWE]) return ;; # the rest is the option's argument
        esac
        letters=${letters:1}
      done
      ;;
  esac
}
for argument in "${arguments[@]}" "${inherited[@]}"; do
  option=$(refused "$argument")
  if [ -n "$option" ]; then
    echo "make release does not run with make's option $option: it would report a release as made that the release script did not make"
    exit 0
  fi
done
