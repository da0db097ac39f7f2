#pragma once

// Everything an application needs to build a Material page: views with and without state, the components
// and the basic views they hold.
#include "core/stateful_view.h"
#include "core/stateless_view.h"
#include "material/app_bar.h"
#include "material/app_locale.h"
#include "material/app_theme.h"
#include "material/application_shell.h"
#include "material/filled_button.h"
#include "material/floating_action_button.h"
#include "material/icon.h"
#include "material/page_layout.h"
#include "material/theme.h"
#include "material/tooltip.h"
#include "render/align.h"
#include "render/column.h"
#include "render/text_view.h"
