// Stand-ins for calls that other parts of the platform provide.
#include "platform/print/job_properties.h"

// TODO: interim: the dialogs show the job-properties dialog; until then every dialog is cancelled.
LONG pm_job_properties_dialog(HAB, const char*, DRIVDATA*) { return DPDM_NONE; }
