# Writes DIR/sw.js from TEMPLATE, its cache named by the hash of the page's files.
set(parts "")
foreach(name quirnel.js quirnel.wasm quirnel.data index.html)
  file(SHA1 ${DIR}/${name} sum)
  string(APPEND parts ${sum})
endforeach()
string(SHA1 BUILD_ID "${parts}")
string(SUBSTRING ${BUILD_ID} 0 12 BUILD_ID)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
