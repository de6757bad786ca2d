// The harness's "planes" snapshot section: every live plane's state and flight values.
#pragma once

void RegisterPlaneSnapshot();
