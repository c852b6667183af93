/* A DLL that lies beside the test program, as a planted one lies beside the exe: start-up must
   leave it out of the search for a DLL by bare name. */
__declspec(dllexport) int BesideTheTests(void) { return 1; }
