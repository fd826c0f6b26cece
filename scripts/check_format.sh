#!/usr/bin/env bash
# Checks that the C and C++ lines changed since the format base are formatted as .clang-format
# says. The base is the commit named in .ci/format-base (or the first argument): older lines
# stay as they are, so nobody reformats code they did not touch and branches merge cleanly.
# `git clang-format -f "$(cat .ci/format-base)"` formats your changed lines in place.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:-$(cat .ci/format-base)}
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "Not a git checkout: the format check needs the history and is skipped."
  exit 0
fi
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "The format base $base is not in this clone's history (a shallow clone? git fetch --unshallow)." >&2
  exit 1
fi
if ! git merge-base --is-ancestor "$base" HEAD; then
  echo "The format base $base is not an ancestor of HEAD." >&2
  exit 1
fi

# Committed and uncommitted changes alike: what is in the working tree against the base.
diff=$(git clang-format --diff --extensions c,cc,cpp,cxx,h,hpp,inl "$base" -- src tests bench tools examples fuzz)
if [[ "$diff" == diff* ]]; then
  printf '%s\n' "$diff"
  echo "These lines, changed since $(git log -1 --format='%h (%s)' "$base"), are not formatted; run:" >&2
  echo "  git clang-format -f $base" >&2
  exit 1
fi
echo "The lines changed since $(git rev-parse --short "$base") are formatted."
