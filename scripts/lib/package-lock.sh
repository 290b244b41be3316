# shellcheck shell=sh
# Waiting for the package manager's lock, for scripts/setup and packaging/check-installed
# (sourced by both). Another program (an update notifier, unattended-upgrades, a second
# setup) may hold it for a while; apt and dpkg would fail at once.

# How long to wait for it, in seconds.
PACKAGE_LOCK_WAIT=${PACKAGE_LOCK_WAIT:-900}
package_lock_said=0

# The program holding one of the package manager's locks, as "name (pid N)", if any.
package_lock_holder() {
    lslocks -n -o COMMAND,PID,PATH 2>/dev/null | awk '
        $3 ~ "^/var/lib/dpkg/lock" || $3 == "/var/lib/apt/lists/lock" || $3 == "/var/cache/apt/archives/lock" {
            print $1 " (pid " $2 ")"; exit
        }'
}

# Says, once per script, that it waits and for what. $1 names the script.
package_lock_say() {
    [ "$package_lock_said" -eq 0 ] || return 0
    package_lock_said=1
    holder=${2:-another program}
    echo "$1: waiting for the package manager's lock, held by $holder (up to $((PACKAGE_LOCK_WAIT / 60)) minutes)" >&2
}

# Runs a package command ($2...) for the script named $1: told to wait where it can
# (apt-get's DPkg::Lock::Timeout), and run again every 5 s while it fails only because
# another program holds the lock (dpkg itself has no such option, and apt-get's does
# not cover every lock). Its output is passed on; anything but a lock failure ends it.
package_command() {
    script=$1
    shift
    waited=0
    while :; do
        holder=$(package_lock_holder)
        [ -z "$holder" ] || package_lock_say "$script" "$holder"
        if output=$("$@" 2>&1); then
            [ -z "$output" ] || printf '%s\n' "$output"
            return 0
        else
            status=$?
        fi
        case "$output" in
            *"Could not get lock"* | *"lock was locked by another process"* | *"lock is locked by another process"* \
                | *"Unable to acquire the dpkg frontend lock"*) ;;
            *) printf '%s\n' "$output" >&2; return "$status" ;;
        esac
        if [ "$waited" -ge "$PACKAGE_LOCK_WAIT" ]; then
            printf '%s\n' "$output" >&2
            echo "$script: the package manager's lock was still held after $((PACKAGE_LOCK_WAIT / 60)) minutes" >&2
            return "$status"
        fi
        package_lock_say "$script" "$(package_lock_holder)"
        sleep 5
        waited=$((waited + 5))
    done
}
