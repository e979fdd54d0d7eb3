#pragma once

// The probe library's entry, looked up by name by the program that loads it:
// returns 0 when Jade and Ember both load, else prints why and returns 1.
extern "C" __attribute__((visibility("default"))) int loadBothSkins();
