# Sourced by the package tests: a dpkg database of its own in $scratch/root, so that packages
# are really installed and removed without touching the system. The packages have no maintainer
# scripts, so dpkg runs nothing there; the dependencies are the system's, outside this database.
# Needs $scratch and a function fail.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
run_dpkg() {
    # --path-include: a slim system image excludes /usr/share/man and /usr/share/doc from
    # installs; this install must lay every file of the package.
    if ! dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --path-include="*" \
        "$@" >"$scratch/dpkg.log" 2>&1; then
        cat "$scratch/dpkg.log"
        fail "dpkg $*"
    fi
}
