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
# clang-format (the tree's formatting is checked with the tests), btrfs-progs (mkfs.btrfs makes
# the copy-on-write volume on a loop device that the save is tried on when the tests run as root)
# and what the package needs (its test unpacks it).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux clang-format btrfs-progs
               "${package_packages[@]}")
# What scripts/lint needs on top of the test packages: clang-tidy 19 (older ones crash on or
# refuse the compile-time CP866 literals).
lint_packages=(clang-tidy-19)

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
