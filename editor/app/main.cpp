/*
 * Builds the application from the command line and returns run()'s result as the exit code.
 */
#include "editor/app/cwm_application.h"

int main(int argc, char** argv) {
  Cwm_Application app(argc, argv);
  return app.run();
}
