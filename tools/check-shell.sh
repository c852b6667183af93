#!/usr/bin/env bash
# Fails, with shellcheck's findings, when a shell script of the tree, added to git or not, has any.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  first=
  IFS= read -r first <"$file" || true
  if [[ $file == *.sh || $first =~ ^#!.*[/\ ](ba)?sh$ ]]; then scripts+=("$file"); fi
done < <(git ls-files -z --cached --others --exclude-standard)
shellcheck -x "${scripts[@]}"
echo "check-shell: ${#scripts[@]} scripts pass shellcheck"
