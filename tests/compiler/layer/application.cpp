/*
 * Defines the global Application object that code including vcl/app.h shares.
 */
#include "vcl/app.h"

namespace vcl {
TApplication Application;
}
