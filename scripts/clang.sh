# The clang that scripts/test builds the tree and the fuzz targets with, and
# whose sanitizer and fuzzer runtime scripts/deps.sh installs: one version
# for both, named here only. A runtime of one version does not link what
# another version compiled, and the system's default "clang" may be newer
# than the runtime installed. Sourced by the scripts beside it.
CLANG_VERSION=14
CLANG_CC="clang-$CLANG_VERSION"
CLANG_CXX="clang++-$CLANG_VERSION"
