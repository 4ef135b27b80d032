#pragma once

// Makes the van-sales download dialog known to the dispatcher ("frmScAnTenVen").
void RegistraTentataVendita();
