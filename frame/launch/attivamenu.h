#pragma once

// Brings the main menu forward; a menu that is gone is reported with
// "Il menu non è più disponibile" and the program keeps running.
void AttivaMenu();
// The end of a job and the lookup window call the menu back through here.
void RichiamaMenu();
