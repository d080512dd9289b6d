// The reference host's program.
//
//   halideqk_host [summary|verify|bench|all] [--quick|--full] [--plugin PATH] [--report DIR]
#include "tools/main_job.h"

int main(int argc, char **argv) { return tools::RunMainJob(argc, argv, host::BuiltRoutines()); }
