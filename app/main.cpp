/*
 * Hands the command line to qzo::App::Main and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv)
{
    return qzo::App::Main(argc, argv);
}
