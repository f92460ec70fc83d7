# Debian packages behind the platform stand-ins (installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(KELTO_BENCH)
  find_package(benchmark REQUIRED)
endif()
