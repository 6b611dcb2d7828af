# The receipt PDFs are rasterised with QtPdf to be compared with their kept
# pictures; only this program needs it, the till does not.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
target_link_libraries(${name} PRIVATE Qt6::Pdf)
