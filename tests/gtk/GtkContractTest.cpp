// The widget-set contract on the GTK widget set.
#include "GtkTest.h"
#include "contract/WidgetSetContract.h"

#include <gtest/gtest.h>

INSTANTIATE_TYPED_TEST_SUITE_P(Gtk, WidgetSetContract, TGtkEnvironment);
