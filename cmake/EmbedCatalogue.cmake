# cmake -DMO=zh_CN.mo -DOUT=ChineseCatalogue.cpp -P EmbedCatalogue.cmake:
# the compiled catalogue as bytes in a C++ source.
file(READ ${MO} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.new "// Made at build time from po/zh_CN.po; do not edit.
#include <cstddef>

namespace tessarin::catalogue {

extern const unsigned char kChineseMo[];
extern const std::size_t kChineseMoSize;
const unsigned char kChineseMo[] = {
${bytes}
};
const std::size_t kChineseMoSize = ${size};

} // namespace tessarin::catalogue
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
