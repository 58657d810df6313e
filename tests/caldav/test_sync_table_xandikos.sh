#!/bin/bash
# The sync's table of scenarios and injected faults against a real Xandikos.
exec bash "$(dirname "$0")/sync_table.sh" "$1" xandikos
