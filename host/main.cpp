// The reference host's program.
//
//   halideqk_host [summary|verify|bench|all] [--quick] [--plugin PATH] [--report DIR]
#include "host/main_job.h"

int main(int argc, char **argv) { return host::RunMainJob(argc, argv, host::BuiltRoutines()); }
