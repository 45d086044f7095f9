#!/usr/bin/env bash
# Puts the editor's four fonts into resources/fonts, where the build embeds
# them: three Inter cuts from Debian's fonts-inter, and Poppins Bold from the
# npm package @fontsource/poppins (its latin WOFF2 turned back into TrueType).
# The npm package is pinned and checked against its known digest; it is kept
# in a cache folder, never in the source tree.
#
# Says nothing when every font is there. When a step fails it says which one,
# shows what the tool it ran said, and what to do; every file is written under
# a temporary name and renamed into place, so a failed or interrupted run
# leaves nothing half-written in resources/fonts or in the cache.
set -euo pipefail
cd "$(dirname "$0")/.."

fonts=resources/fonts
inter=/usr/share/fonts/opentype/inter
poppins_package=@fontsource/poppins
poppins_version=5.2.7
poppins_spec="$poppins_package@$poppins_version"
# The SHA-512 digest of the package's tarball: npm's integrity string for it
# (sha512-6uQyPmseo4FgI97WIhA4yWRlNaoLk4vSDK/PyRwdqqZb5zAEuc+Kunt8JTMcsHYUEGYBtN15SNkMajMdqUSUmg==)
# in hexadecimal.
poppins_sha512=eae4323e6b1ea3816023ded6221038c9646535aa0b938bd20cafcfc91c1daaa65be73004b9cf8aba7b7c25331cb07614106601b4dd7948d90c6a331da944949a
poppins_member=package/files/poppins-latin-700-normal.woff2
poppins_font="$fonts/Poppins-Bold.ttf"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/brixolan-fonts"
tarball="$cache/fontsource-poppins-$poppins_version.tgz"

temporaries=()
cleanup() {
    if [ ${#temporaries[@]} -gt 0 ]; then
        rm -rf "${temporaries[@]}"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The first line of a message, under the script's name; the rest of a message
# follows on plain lines.
say() {
    printf 'fetch-fonts: %s\n' "$1" >&2
}

# A tool's captured output, indented below the message.
show_output() {
    if [ -s "$1" ]; then
        sed 's/^/    | /' "$1" >&2
    else
        echo "    (nothing)" >&2
    fi
}

# The two places where the Poppins font can be put by hand.
advise_poppins_by_hand() {
    cat >&2 <<EOF
The font can also be provided by hand, in either of the places this script looks:
    $tarball
        the npm package's tarball as "npm pack $poppins_spec" writes it
        (checked against its digest, then unpacked), or
    $(pwd)/$poppins_font
        Poppins Bold as TrueType, used as it is.
Then run scripts/setup.sh (or scripts/fetch-fonts.sh) again.
EOF
}

# Copies a file to its target through a temporary file next to it, renamed
# into place once whole.
install_file() {
    local temporary
    temporary=$(mktemp "$(dirname "$2")/.$(basename "$2").XXXXXX")
    temporaries+=("$temporary")
    cp "$1" "$temporary"
    chmod 644 "$temporary"
    mv -f "$temporary" "$2"
}

digest_of() {
    sha512sum "$1" | cut -d ' ' -f 1
}

# Fetches the pinned package's tarball with npm into the cache, keeping it
# only when it matches its digest.
fetch_poppins() {
    if ! command -v npm >/dev/null 2>&1; then
        say "npm is needed to fetch $poppins_spec (Poppins Bold) and is not installed."
        echo "scripts/setup.sh installs it (Debian's npm package) where no npm is found." >&2
        advise_poppins_by_hand
        exit 1
    fi

    local download status=0
    download=$(mktemp -d "$cache/.download.XXXXXX")
    temporaries+=("$download")

    echo "fetch-fonts: fetching $poppins_spec with npm from $(npm config get registry 2>/dev/null || echo "its registry")"
    (cd "$download" && npm pack --loglevel=error "$poppins_spec") >"$download/npm.log" 2>&1 || status=$?

    if [ "$status" -eq 130 ]; then
        say "interrupted while fetching $poppins_spec; nothing was kept."
        exit 130
    fi

    local fetched="$download/fontsource-poppins-$poppins_version.tgz"

    if [ "$status" -ne 0 ] || [ ! -s "$fetched" ]; then
        if [ "$status" -ne 0 ]; then
            say "npm could not fetch $poppins_spec (npm pack ended with status $status). npm said:"
        else
            say "npm pack $poppins_spec reported success but wrote no $(basename "$fetched"). npm said:"
        fi
        show_output "$download/npm.log"
        local registry
        registry=$(npm config get registry 2>/dev/null || echo "unknown")
        cat >&2 <<EOF
npm fetches from the registry $registry. Check that this machine reaches it:
a network connection, a proxy (npm config get https-proxy) and a certificate
authority npm trusts (npm config get cafile) may be needed; npm reads them from
~/.npmrc or from npm_config_* environment variables.
EOF
        advise_poppins_by_hand
        exit 1
    fi

    local digest
    digest=$(digest_of "$fetched")

    if [ "$digest" != "$poppins_sha512" ]; then
        say "the tarball npm fetched for $poppins_spec does not match the package's known digest, so it was not kept:"
        cat >&2 <<EOF
    expected SHA-512 $poppins_sha512
    fetched  SHA-512 $digest
The registry ($(npm config get registry 2>/dev/null || echo "unknown")) or a proxy on the way serves
another file under this name.
EOF
        advise_poppins_by_hand
        exit 1
    fi

    mv -f "$fetched" "$tarball"
}

mkdir -p "$fonts"

for name in Inter-Bold.otf Inter-SemiBold.otf InterDisplay-Black.otf; do
    if [ ! -s "$fonts/$name" ]; then
        if [ ! -s "$inter/$name" ]; then
            say "$inter/$name is missing."
            cat >&2 <<EOF
It comes with Debian's fonts-inter package: install it (sudo apt-get install
fonts-inter; scripts/setup.sh does), or put the font at $(pwd)/$fonts/$name
yourself. Then run the script again.
EOF
            exit 1
        fi

        install_file "$inter/$name" "$fonts/$name"
    fi
done

if [ ! -s "$poppins_font" ]; then
    if ! mkdir -p "$cache" 2>/dev/null; then
        say "cannot create the cache folder $cache for $poppins_spec."
        echo "Set XDG_CACHE_HOME to a folder you can write to, or put Poppins Bold at $(pwd)/$poppins_font." >&2
        exit 1
    fi

    if [ -s "$tarball" ] && [ "$(digest_of "$tarball")" != "$poppins_sha512" ]; then
        say "the cached $tarball does not match the known digest of $poppins_spec: removed it, fetching the package anew."
        rm -f "$tarball"
    fi

    if [ ! -s "$tarball" ]; then
        fetch_poppins
    fi

    work=$(mktemp -d)
    temporaries+=("$work")

    status=0
    tar -xzf "$tarball" -C "$work" "$poppins_member" >"$work/tar.log" 2>&1 || status=$?

    if [ "$status" -ne 0 ] || [ ! -s "$work/$poppins_member" ]; then
        say "could not unpack $poppins_member from $tarball (tar ended with status $status). tar said:"
        show_output "$work/tar.log"
        advise_poppins_by_hand
        exit 1
    fi

    if ! command -v woff2_decompress >/dev/null 2>&1; then
        say "woff2_decompress, which turns Poppins Bold from $poppins_spec into TrueType, is not installed."
        cat >&2 <<EOF
It comes with Debian's woff2 package: install it (sudo apt-get install woff2;
scripts/setup.sh does), or put Poppins Bold as TrueType at
$(pwd)/$poppins_font yourself. Then run the script again.
EOF
        exit 1
    fi

    cp "$work/$poppins_member" "$work/Poppins-Bold.woff2"
    status=0
    woff2_decompress "$work/Poppins-Bold.woff2" >"$work/woff2.log" 2>&1 || status=$?

    if [ "$status" -ne 0 ] || [ ! -s "$work/Poppins-Bold.ttf" ]; then
        say "woff2_decompress could not turn $poppins_member of $poppins_spec into TrueType (status $status). It said:"
        show_output "$work/woff2.log"
        cat >&2 <<EOF
The package matched its digest, so the tool is the likelier fault: reinstall
Debian's woff2 package (sudo apt-get install --reinstall woff2), or put Poppins
Bold as TrueType at $(pwd)/$poppins_font yourself. Then run the script again.
EOF
        exit 1
    fi

    install_file "$work/Poppins-Bold.ttf" "$poppins_font"
fi
