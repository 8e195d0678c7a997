# Sourced by run.sh and test.sh: makes sure Debian's packages that the build, the program and the
# tests need are installed. As root it installs what is missing; otherwise it prints the command.

# Packages the program needs to build and run.
HOVERDRIFT_RUN_PACKAGES="g++ cmake ninja-build pkg-config libgl1-mesa-dev libgl1-mesa-dri libglu1-mesa-dev freeglut3-dev libpng-dev libx11-dev libopenal-dev libsdl2-dev"
# And what the tests add: GoogleTest, an X server without a screen, X input injection, screenshots,
# a window manager to run the program under, setxkbmap to give the keyboard other layouts, xrdb
# (x11-xserver-utils) to give an X server the resources of a dense screen, and gdb for the
# backtraces of a program that hangs or crashes in a test.
HOVERDRIFT_TEST_PACKAGES="libgtest-dev xvfb xauth libxtst-dev openbox x11-xkb-utils x11-xserver-utils gdb"
# What tools/package.sh adds to build the Debian package with debhelper (dpkg-shlibdeps needs
# file).
HOVERDRIFT_PACKAGE_BUILD_PACKAGES="dpkg-dev debhelper file"
# And what the install and package tests run besides: desktop-file-validate, man and groff,
# lintian and appstreamcli.
HOVERDRIFT_PACKAGING_PACKAGES="$HOVERDRIFT_PACKAGE_BUILD_PACKAGES desktop-file-utils man-db groff-base lintian appstream"
# And hardening-check, which comes in devscripts: installed without its recommended packages
# (keyrings, Python and mail tools that no script here runs).
HOVERDRIFT_HARDENING_CHECK_PACKAGES="devscripts"
# For tools/make_animation.sh alone: ImageMagick turns the recorded frames into a GIF.
HOVERDRIFT_DOCS_PACKAGES="imagemagick"

hoverdrift_missing_packages() {
  local missing=""
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "$missing"
}

# hoverdrift_ensure_packages [--no-install-recommends] PACKAGE...
hoverdrift_ensure_packages() {
  local options="" missing
  if [ "${1:-}" = "--no-install-recommends" ]; then
    options=" $1"
    shift
  fi
  missing=$(hoverdrift_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing:$missing" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y$options$missing" >&2
    exit 1
  fi
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq$options $missing >/dev/null
}
