#!/bin/sh
# SPDX-License-Identifier: MIT
# strip as Debian's dh_strip runs it on programs: the compilers' notes
# (.comment, .note) go with the symbols.
exec strip --remove-section=.comment --remove-section=.note "$@"
