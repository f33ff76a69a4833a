"""Builds the extension temprix._native against the static library.

The library is built first with CMake from the enclosing source tree into
python/build/temprix-lib (nothing is downloaded), unless TEMPRIX_STATIC_LIBRARY
names an existing libtemprix.a.  Install: see docs/python.md.
"""

import glob
import os
import subprocess
import sys

import numpy
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)  # setuptools takes the sources relative to this folder
ROOT = os.path.dirname(HERE)


def static_library():
    given = os.environ.get("TEMPRIX_STATIC_LIBRARY")
    if given:
        return given
    build = os.path.join(HERE, "build", "temprix-lib")
    subprocess.check_call(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                           "-DTEMPRIX_BUILD_TESTS=OFF", "-DTEMPRIX_BUILD_TOOLS=OFF",
                           "-DTEMPRIX_BUILD_BENCH=OFF", "-DTEMPRIX_WARNINGS_AS_ERRORS=OFF"],
                          stdout=sys.stderr)
    subprocess.check_call(["cmake", "--build", build, "--target", "temprix_static", "-j4"],
                          stdout=sys.stderr)
    return os.path.join(build, "src", "libtemprix.a")


class BuildWithLibrary(build_ext):
    def build_extensions(self):
        library = static_library()
        for ext in self.extensions:
            ext.extra_objects.append(library)
            ext.depends.append(library)
        super().build_extensions()



setup(
    ext_modules=[Extension(
        "temprix._native",
        sources=sorted(glob.glob("src/*.cpp")),
        include_dirs=[os.path.join(ROOT, "include"), numpy.get_include()],
        define_macros=[("NPY_NO_DEPRECATED_API", "NPY_1_7_API_VERSION"), ("TEMPRIX_STATIC", None)],
        extra_compile_args=["-std=c++20", "-O2", "-fvisibility=hidden", "-fvisibility-inlines-hidden"],
        extra_link_args=["-Wl,--exclude-libs,ALL"],
        language="c++",
    )],
    cmdclass={"build_ext": BuildWithLibrary},
)
