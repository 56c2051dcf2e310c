#!/bin/bash
# The fleet database sync measured against PostgreSQL's own bulk load, on a
# throwaway server (pg_virtualenv):
#  1. the two-year site of 64 series at 5 minutes (bench/logdata's): a first
#     `smtool sync`, its records per second and peak memory, beside
#     `psql \copy` of the same records from a CSV file into the same table;
#  2. 200 demonstration sites: a re-sync with nothing new.
# Builds a Release tree without the window program (BUILD, default
# build-fleet-rel); WORK holds the generated sites (default /tmp/stallminder-fleet).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-fleet-rel}
work=${WORK:-/tmp/stallminder-fleet}
sites=${SITES:-200}
demo_days=${DEMO_DAYS:-14}
mkdir -p "$work"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSM_BUILD_TESTS=OFF -DSM_BUILD_APP=OFF \
  -DSM_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target smtool logdata_make_site >/dev/null
smtool=$PWD/$build/src/tools/smtool

[ -f "$work/big/Bench/site.ini" ] || "$build/bench/logdata/logdata_make_site" "$work/big/Bench" 730 64 300
if [ ! -f "$work/many/registry.ini" ]; then
  for i in $(seq 1 "$sites"); do
    STALLMINDER_REGISTRY="$work/many/registry.ini" "$smtool" demo "$work/many/data" --site "Farm$i" \
      --days "$demo_days" --end 2026-06-30 >/dev/null
    STALLMINDER_REGISTRY="$work/many/registry.ini" "$smtool" sites add "$work/many/data/Farm$i" >/dev/null 2>&1
  done
fi
STALLMINDER_REGISTRY="$work/big/registry.ini" "$smtool" sites add "$work/big/Bench" >/dev/null 2>&1 || true

export work smtool sites
pg_virtualenv -t bench/fleet/measure.sh
