// The generator of tools/torvel_gen builds the fixtures of the Torvel tests.
#include "../../../tools/torvel_gen/TorvelGenerator.cpp"
