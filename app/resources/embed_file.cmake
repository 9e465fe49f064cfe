# Writes OUTPUT, a C++ file that defines SplashJpegBytes() from the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from ${NAME} at build time.\n"
  "#include \"app/resources/jpeg_picture.h\"\n"
  "const std::vector<uint8_t>& SplashJpegBytes() {\n"
  "  static const std::vector<uint8_t> bytes{${bytes}};\n"
  "  return bytes;\n"
  "}\n")
