#!/bin/sh
# Compiles one source file on its own only to check it: the compiler stops once the file has passed
# its checks (-fsyntax-only), and an empty object file tells the build that the file is done.
out=
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then out=$argument; fi
  previous=$argument
done
"$@" -fsyntax-only && : >"$out"
