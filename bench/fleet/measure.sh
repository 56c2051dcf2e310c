#!/bin/bash
# The measurements of run.sh, inside the throwaway server it starts.
set -euo pipefail
# smtool over the registry and data folder of one of the two sets.
big() { env STALLMINDER_REGISTRY="$work/big/registry.ini" XDG_DATA_HOME="$work/big/share" "$smtool" "$@"; }
many() { env STALLMINDER_REGISTRY="$work/many/registry.ini" XDG_DATA_HOME="$work/many/share" "$smtool" "$@"; }
timed() { /usr/bin/time -v -o "$1" "${@:2}"; }
now() { date +%s.%N; }
ratio() { echo "scale=3; $1 / $2" | bc -l; }

createdb fleet_sync
createdb fleet_copy
echo "== first sync of the two-year site (64 series, 5 minutes)"
t0=$(now)
timed "$work/time.txt" env STALLMINDER_REGISTRY="$work/big/registry.ini" XDG_DATA_HOME="$work/big/share" \
  "$smtool" sync --database dbname=fleet_sync Bench >"$work/sync.csv"
t1=$(now)
records=$(tail -1 "$work/sync.csv" | cut -d, -f3)
sync_s=$(ratio "$t1 - $t0" 1)
echo "sync: $records records in $sync_s s: $(ratio "$records" "$sync_s") records/s"
grep "Maximum resident" "$work/time.txt"
cat "$work/sync.csv"

echo "== psql \\copy of the same records from CSV into the same table"
psql -q -d fleet_sync -c "\\copy (SELECT * FROM sm_record_data) TO '$work/records.csv' CSV"
big sync --database dbname=fleet_copy Bench >/dev/null
psql -q -d fleet_copy -c "TRUNCATE sm_record_data"
t0=$(now)
psql -q -d fleet_copy -c "\\copy sm_record_data FROM '$work/records.csv' CSV"
t1=$(now)
copy_s=$(ratio "$t1 - $t0" 1)
echo "\\copy: $records records in $copy_s s: $(ratio "$records" "$copy_s") records/s"
echo "sync's rate against \\copy's: $(ratio "$copy_s" "$sync_s")"

echo "== a second sync with nothing new"
t0=$(now)
big sync --database dbname=fleet_sync Bench | tail -1
t1=$(now)
echo "$(ratio "$t1 - $t0" 1) s"

echo "== disk"
psql -d fleet_sync -At -c "SELECT 'records: ' || pg_size_pretty(sum(pg_total_relation_size(c.oid))) || ' with index for '
  || (SELECT count(*) FROM sm_record_data) || ' rows' FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid
  WHERE i.inhparent = 'sm_record_data'::regclass"
psql -d fleet_sync -At -c "SELECT 'day values: ' || pg_size_pretty(pg_total_relation_size('sm_day_data')) || ' for '
  || count(*) || ' rows' FROM sm_day_data"

echo "== $sites demonstration sites"
createdb fleet_many
t0=$(now)
many sync --database dbname=fleet_many | tail -1
t1=$(now)
echo "first sync: $(ratio "$t1 - $t0" 1) s"
t0=$(now)
timed "$work/time2.txt" env STALLMINDER_REGISTRY="$work/many/registry.ini" XDG_DATA_HOME="$work/many/share" \
  "$smtool" sync --database dbname=fleet_many >"$work/resync.csv"
t1=$(now)
echo "re-sync with nothing new: $(ratio "$t1 - $t0" 1) s; sites in step: $(grep -c "in step" "$work/resync.csv")"
grep "Maximum resident" "$work/time2.txt"
