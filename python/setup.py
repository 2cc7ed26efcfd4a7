# Builds the extension fc14._fc14 against the libfc14 that pkg-config finds (the package
# libfc14-dev, or an install elsewhere named by PKG_CONFIG_PATH); the package takes the library's
# version. A library outside the loader's folders is found at run time through a run path.
import os
import shlex
import subprocess
import sys

from setuptools import Extension, setup


def pkg_config(*args):
    try:
        return subprocess.run(["pkg-config", *args, "fc14"], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError) as failure:
        sys.exit(f"fc14: pkg-config finds no libfc14 ({failure}); install libfc14-dev, or set "
                 "PKG_CONFIG_PATH to the folder of an installed fc14.pc")


libdir = os.path.normpath(pkg_config("--variable=libdir"))
# The loader's own folders (Debian's multiarch folders lie right below /usr/lib and /lib).
in_loader_path = (libdir in ("/usr/lib", "/lib", "/usr/lib64", "/lib64")
                  or os.path.dirname(libdir) in ("/usr/lib", "/lib"))
extension = Extension(
    "fc14._fc14",
    sources=["src/fc14_binding.cpp"],
    language="c++",
    extra_compile_args=["-std=c++20", "-fvisibility=hidden", *shlex.split(pkg_config("--cflags"))],
    extra_link_args=shlex.split(pkg_config("--libs")),
    runtime_library_dirs=[] if in_loader_path else [libdir],
)
setup(version=pkg_config("--modversion"), ext_modules=[extension])
