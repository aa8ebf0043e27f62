# The sequential multifrontal solver (Debian libmumps-seq-dev): target mumps::seq, real
# and complex double precision. The sequential build has its own stand-in mpi.h.
if(NOT TARGET mumps::seq)
  find_path(MUMPS_INCLUDE_DIR dmumps_c.h REQUIRED)
  find_path(MUMPS_SEQ_MPI_DIR mpi.h PATHS /usr/include/mumps_seq NO_DEFAULT_PATH REQUIRED)
  find_library(MUMPS_DMUMPS_LIB dmumps_seq REQUIRED)
  find_library(MUMPS_ZMUMPS_LIB zmumps_seq REQUIRED)
  find_library(MUMPS_COMMON_LIB mumps_common_seq REQUIRED)
  add_library(mumps::seq INTERFACE IMPORTED)
  target_include_directories(mumps::seq SYSTEM INTERFACE ${MUMPS_INCLUDE_DIR} ${MUMPS_SEQ_MPI_DIR})
  target_link_libraries(mumps::seq INTERFACE ${MUMPS_DMUMPS_LIB} ${MUMPS_ZMUMPS_LIB} ${MUMPS_COMMON_LIB})
endif()
