#!/bin/sh
# Each block of code that a page marks with a file of docs/examples/ (the line <!-- docs/examples/X.c -->
# before it) is that file as the build compiles it, and every such file is shown on some page.
set -eu
root=$1
checked=0
for page in "$root"/README.md "$root"/docs/*.md; do
  for name in $(sed -n 's/^<!-- \(docs\/examples\/[^ ]*\) -->$/\1/p' "$page"); do
    shown=$(awk -v marker="<!-- $name -->" '
      $0 == marker { found = 1; next }
      found && !inside && /^```c$/ { inside = 1; next }
      inside && /^```$/ { exit }
      inside { print }' "$page")
    if [ "$shown" != "$(cat "$root/$name")" ]; then
      echo "$page shows $name otherwise than the file is"
      exit 1
    fi
    checked=$((checked + 1))
  done
done
for file in "$root"/docs/examples/*.c; do
  if ! grep -q "^<!-- docs/examples/$(basename "$file") -->$" "$root"/README.md "$root"/docs/*.md; then
    echo "no page shows $file"
    exit 1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "no page shows an example"
  exit 1
fi
echo "$checked examples stand on their pages as the build compiles them"
