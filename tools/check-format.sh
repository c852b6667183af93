#!/usr/bin/env bash
# Fails, naming the files, when a C++ source does not match .clang-format: every one in the tree,
# added to git or not, so that a new file is checked before it is added. Build trees are left out:
# the ignored ones (.gitignore) and any other that CMake made (a folder with a CMakeCache.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t trees < <(git ls-files --others --exclude-standard '*/CMakeCache.txt' | sed 's,/CMakeCache\.txt$,/,')
files=()
while IFS= read -r f; do
  # A file deleted but not yet committed is still listed.
  [ -f "$f" ] || continue
  for tree in "${trees[@]}"; do [[ $f == "$tree"* ]] && continue 2; done
  files+=("$f")
done < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | sort -u)
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: these files do not match .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
