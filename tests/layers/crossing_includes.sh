#!/usr/bin/env bash
# crossing_includes.sh SOURCE_DIR SCRATCH GENERATOR: a copy of the fixture
# tree, built with the tree's own cmake/DravikLayer.cmake, refuses every
# include that crosses an arrow it does not draw, in each form a C++ file can
# spell it (each of which the compiler alone would take), and builds the ones
# that follow its arrows.
set -euo pipefail
source_dir="$1" scratch="$2" generator="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/src"
cp -r "$source_dir/tests/layers/fixture" "$tree"
configure() {
  cmake -S "$tree" -B "$scratch/build" -G "$generator" -DDRAVIK_SOURCE_DIR="$source_dir" "$@" \
    >"$scratch/configure.log" 2>&1
}
configure || fail "the fixture does not configure: $(cat "$scratch/configure.log")"

# layer | the include line written into its Case.h | refused or built
failures=0
while IFS='|' read -r layer include expected; do
  [ -n "$layer" ] || continue
  include="${include//@TREE@/$tree}"
  printf '#pragma once\n%s\n' "$include" >"$tree/$layer/Case.h"
  spelled="$(sed -E 's/^[^<"]*//' <<<"$include")"
  if cmake --build "$scratch/build" --target "dravik_$layer" >"$scratch/build.log" 2>&1; then
    outcome=built
  elif grep -qF "Includes that cross the layers' arrows" "$scratch/build.log" \
       && grep -qF "$layer/Case.h: $spelled:" "$scratch/build.log"; then
    outcome=refused
  else
    outcome="failed otherwise"
  fi
  if [ "$outcome" = "$expected" ]; then
    echo "ok: $layer: $include: $outcome"
  else
    echo "FAIL: $layer: $include: $outcome, not $expected"
    sed 's/^/    /' "$scratch/build.log"
    failures=$((failures + 1))
  fi
done <<'CASES'
core|#include <QtWidgets/QWidget>|refused
core|#include <QtGui/QGuiApplication>|refused
core|#include <QWidget>|refused
core|#include <qwidget.h>|refused
core|#include <QtWidgets>|refused
core|#include <qt6/QtWidgets/QWidget>|refused
core|#include <QtTest/QTest>|refused
core|#include "sibling/Sibling.h"|refused
core|#include <sibling/Sibling.h>|refused
core|#include "../sibling/Sibling.h"|refused
core|#include <base/../sibling/Sibling.h>|refused
core|#include "@TREE@/sibling/Sibling.h"|refused
core|#include "../widgets/Widgets.h"|refused
core|  #  include "widgets/Widgets.h"|refused
gui|#include <QtWidgets/QPushButton>|refused
gui|#include <QColor>|built
core|#include "base/Base.h"|built
core|#include "../base/Base.h"|built
core|#include <QtCore/QString>|built
core|#include <QString>|built
core|#include <vector>|built
core|#include "Core.h"|built
widgets|#include "base/Base.h"|built
widgets|#include <QtWidgets/QWidget>|built
CASES
[ "$failures" -eq 0 ] || fail "$failures include cases came out otherwise"

# A layer may not link less of Qt than a layer it uses: it would get the rest
# through that link.
if configure -DFIXTURE_QT_MISMATCH=ON; then
  fail "a Qt Core layer using a Qt Widgets layer configures"
fi
grep -qF "Layer mismatch (Qt Core) uses widgets, which links Qt Widgets" "$scratch/configure.log" \
  || fail "unexpected configure error: $(cat "$scratch/configure.log")"
echo "ok: a Qt Core layer using a Qt Widgets layer does not configure"
