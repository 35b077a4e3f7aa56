# Shared by ./run and ./run-tests: from a fresh Debian 12 to a finished build.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Lets ccache serve the files that use precompiled headers.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

install_missing_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | sort -u) == installed ]] \
            || missing+=("$package")
    done <"$root/packages.txt"
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Shows a command's output only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || {
        echo "$output" >&2
        return 1
    }
}

# build <preset> <folder> <target>
build() (
    cd "$root"
    if [[ ! -f $2/build.ninja ]]; then
        echo "Building in $root/$2; the first time takes a few minutes." >&2
        quietly cmake --preset "$1"
    fi
    quietly cmake --build --preset "$1" --target "$3"
)
