# Shared by the entry scripts: where the tree is, which Debian packages each job needs, and how
# the missing ones are installed.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# What building the editor needs.
build_packages=(g++ cmake ninja-build pkg-config libncurses-dev)
# What making the Debian package needs: dpkg-shlibdeps and dpkg-deb (also for the test that
# unpacks the package).
package_packages=(dpkg-dev)
# What the tests and benchmarks need on top: GoogleTest, Google Benchmark, libvterm (the terminal
# emulator the end-to-end tests read the screen through), tmux (a few end-to-end runs),
# clang-format (the tree's formatting is checked with the tests), btrfs-progs, xfsprogs and
# e2fsprogs (mkfs.btrfs, mkfs.xfs and mkfs.ext4 make the volumes on loop devices that the save is
# tried on when the tests run as root: copy-on-write, with shared extents, without a free inode),
# fusefat and dosfstools (a vfat volume through FUSE, which drops the writes a full disk cannot
# place and serves stale cached pages), what the package needs (its test unpacks it) and lintian
# (the package test checks the package against Debian's policy with it, so that a fault there
# fails the tests).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux clang-format btrfs-progs
               xfsprogs e2fsprogs fusefat dosfstools "${package_packages[@]}" lintian)
# What scripts/lint needs on top of the test packages: clang-tidy 19 (older ones crash on or
# refuse the compile-time CP866 literals).
lint_packages=(clang-tidy-19)
# What the fuzz targets need: clang 19 and its runtime libraries (libFuzzer and the sanitizers
# are in libclang-rt-19-dev, which must match the compiler's version), and llvm-19 for the
# symbolizer that puts file and line into a report (an older one cannot read these programs).
# Debian 12's own clang 14 cannot build the tree: it crashes on the compile-time CP866
# literals, as its clang-tidy does. The editor's target checks through the editor tests'
# fixtures, which use GoogleTest.
fuzz_packages=(clang-19 libclang-rt-19-dev llvm-19 libgtest-dev)
fuzz_compiler=clang++-19
fuzz_symbolizer=/usr/lib/llvm-19/bin/llvm-symbolizer

# Installs whichever of the named packages are missing: as root directly, else through sudo
# when it needs no password; otherwise prints the one command to run and stops.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo=(sudo -n)
    else
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing ${missing[*]} ..." >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [CMAKE ARGS...]: configures DIR once with Ninja, then builds it.
configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$(nproc)"
}

# check_format: fails, naming the files, when a C++ file of the tree differs from what
# .clang-format makes of it.
check_format() {
  local files
  mapfile -t files < <(git -C "$root" ls-files '*.h' '*.cpp')
  (cd "$root" && clang-format --dry-run --Werror "${files[@]}") || {
    echo "Formatting differs from .clang-format; run: clang-format -i on the files above" >&2
    return 1
  }
}

# build_fuzz_targets: configures build/fuzz with clang and libFuzzer and builds the fuzz targets.
build_fuzz_targets() {
  cmake -S "$root" -B "$root/build/fuzz" -G Ninja "-DCMAKE_CXX_COMPILER=$fuzz_compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLANE_FUZZ=ON -DQUORLANE_TESTS=OFF >/dev/null
  cmake --build "$root/build/fuzz" -j "$(nproc)" --target quorlane_fuzz_targets
}

# fuzz_target_names: one name per seed corpus, fuzz/corpus/NAME/.
fuzz_target_names() {
  local corpus
  for corpus in "$root"/fuzz/corpus/*/; do basename "$corpus"; done
}

# run_fuzz_target NAME CORPUS [LIBFUZZER OPTIONS...]: fuzzes target NAME from its seeds
# (fuzz/corpus/NAME/) and from CORPUS, where the new inputs go, with its dictionary
# (fuzz/NAME.dict) when it has one. An input that fails goes to build/fuzz/runs/NAME/findings/;
# nothing goes into the tree. Fails on a crash, a leak, a sanitizer report, a failed check or a
# hang.
run_fuzz_target() {
  local name=$1 corpus=$2; shift 2
  local findings="$root/build/fuzz/runs/$name/findings"
  local options=(-timeout=25 "-artifact_prefix=$findings/")
  [ -f "$root/fuzz/$name.dict" ] && options+=("-dict=$root/fuzz/$name.dict")
  mkdir -p "$corpus" "$findings"
  echo "== fuzz $name" >&2
  ASAN_SYMBOLIZER_PATH=$fuzz_symbolizer "$root/build/fuzz/fuzz/quorlane_fuzz_$name" \
    "${options[@]}" "$@" "$corpus" "$root/fuzz/corpus/$name"
}

# check_fuzz_targets: a short, repeatable run of every fuzz target on its seeds alone (the same
# random seed each time, two thousand inputs or 20 seconds), as the tests run it; libFuzzer's
# progress lines are left out of the log.
check_fuzz_targets() {
  local name scratch
  for name in $(fuzz_target_names); do
    scratch="$root/build/fuzz/runs/$name/check"
    rm -rf "$scratch"
    (set -o pipefail
     run_fuzz_target "$name" "$scratch" -seed=1 -runs=2000 -max_total_time=20 2>&1 |
       { grep -Ev '^(#[0-9]+[[:space:]]|[[:space:]]+NEW_FUNC|"|######)' || true; } >&2) || return 1
    rm -rf "$scratch"
  done
}
