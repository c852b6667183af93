"""How the release tests written in Python end: each fault on a line of its own, then a summary."""


def report(faults: list, summary: str) -> int:
    """Prints them and gives the exit status: 1 when there is any fault."""
    for fault in faults:
        print("FAILED:", fault)
    print(summary)
    return 1 if faults else 0
